// Fixture of the SQL check (scripts/sql-check.py): not compiled. Each line ending in "reported"
// must be reported, and no other. The first statement joins a typed text into SQL; the second
// names a parameter that is SQL written by the calling code, marked safe in place; the third
// passes its values through the builders.

QString procuraCliente(Ui::frmCliente &ui, const QString &pFiltro, const QString &pCodigo)
{
    const QString perigosa = QStringLiteral("SELECT NOME FROM CLIENTE WHERE NOME = '") + ui.txtNome->text() + QStringLiteral("'");   // reported
    const QString marcada = QStringLiteral("SELECT NOME FROM CLIENTE WHERE ATIVO = 'S' ")
                            + pFiltro;   // sql-check: safe, SQL of the calling code built from the literal builders
    const QString construida = QStringLiteral("SELECT NOME FROM CLIENTE WHERE CODIGO = ") + TextoSQL(pCodigo, 5)
                               + QStringLiteral(" AND NOME = ") + TextoSQL(ui.txtNome->text(), 40);
    return perigosa + marcada + construida;
}

// The argument of a builder's .sql(...) is the server kind the statement is written for, not a
// value; a parameter joined beside it still is one.
QString clientesDoServidor(const QString &servidor, const QString &pNome)
{
    const QString doServidor = Comando::selecao(QStringLiteral("NOME"), QStringLiteral("CLIENTE"))
                                   .onde(QStringLiteral("ATIVO"), Texto(QStringLiteral("S"), 1))
                                   .sql(servidor)
                               + QStringLiteral(" UNION SELECT NOME FROM FORNECEDOR WHERE ")
                               + Condicoes().onde(QStringLiteral("NOME"), Texto(pNome, 40)).sql(servidor);
    const QString perigosa = Comando::selecao(QStringLiteral("NOME"), QStringLiteral("CLIENTE")).sql(servidor)
                             + QStringLiteral(" WHERE NOME = '") + pNome + QStringLiteral("'");   // reported
    return doServidor + perigosa;
}
