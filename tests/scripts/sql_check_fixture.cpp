// Fixture of the SQL check (scripts/sql-check.py): not compiled. The first statement joins a
// typed text into SQL and must be reported; the second names a parameter that is SQL written by
// the calling code, marked safe in place; the third passes its values through the builders.

QString procuraCliente(Ui::frmCliente &ui, const QString &pFiltro, const QString &pCodigo)
{
    const QString perigosa = QStringLiteral("SELECT NOME FROM CLIENTE WHERE NOME = '") + ui.txtNome->text() + QStringLiteral("'");
    const QString marcada = QStringLiteral("SELECT NOME FROM CLIENTE WHERE ATIVO = 'S' ")
                            + pFiltro;   // sql-check: safe, SQL of the calling code built from the literal builders
    const QString construida = QStringLiteral("SELECT NOME FROM CLIENTE WHERE CODIGO = ") + TextoSQL(pCodigo, 5)
                               + QStringLiteral(" AND NOME = ") + TextoSQL(ui.txtNome->text(), 40);
    return perigosa + marcada + construida;
}
