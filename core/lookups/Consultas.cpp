/*
 * Answers small look-ups from the session's database. Each function builds one SELECT through the
 * statement builder and runs it inside `consulta`, which turns a no-current-record error into a
 * fixed fallback and rethrows any other error with a context text added. The answer comes from the
 * first row, or is a blank-padded default. Code values pass through comoVem, which blank-pads them
 * to the column width so that padded and unpadded engines compare alike. Company-name and address
 * statements go through leEmpresas, which counts them for LeiturasDeEmpresas. The batched forms
 * split distinct keys into chunks, read each chunk with an IN list, and match rows back by codes
 * without trailing blanks.
 */
#include "core/lookups/Consultas.h"

#include "core/db/Conversoes.h"
#include "core/forms/Mensagens.h"
#include "core/db/Comando.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "platform/Erro.h"

#include <QSet>
#include <QStringList>

#include <optional>

namespace zq {

namespace {

// The statements of the company-name and delivery-address look-ups.
long g_leiturasEmpresas = 0;

// Every company-name and delivery-address statement, single or batched, is opened here so the
// counter sees it.
dao::Recordset leEmpresas(dao::Database &db, const QString &sql)
{
    // The count is taken before the open, so a statement whose open fails is counted as well.
    ++g_leiturasEmpresas;
    return db.openRecordset(sql);
}

// The name a look-up answers: the corporate name for option "R", the short name otherwise.
QString colunaNome(const QString &opcao)
{
    // Any option other than exactly "R" selects the short name, including "AC" and an empty
    // option.
    return opcao == QLatin1String("R") ? QStringLiteral("AEMPR_RAZAO_SOCIAL") : QStringLiteral("AEMPR_NOME_ABREV");
}

// Runs one look-up: 'le' reads and answers; no current record answers 'semLinha'. A failed read
// is never an answer: the error goes on to the caller's guard, carrying 'contexto' (what was
// being read) for its error box.
template<typename T, typename Leitura>
T consulta(Leitura le, const T &semLinha, const QString &contexto)
{
    // sessao().banco() is evaluated inside the try, so an ErroExecucao raised while getting the
    // database is handled like one raised by the read.
    try {
        return le(sessao().banco());
    } catch (ErroExecucao &e) {
        // Only ErrNoCurrentRecord becomes the fallback. Other ErroExecucao errors go on, and
        // exceptions of other types are not caught at all.
        if (e.numero() == dao::ErrNoCurrentRecord)
            return semLinha;
        // A context set by a deeper call is kept. When the caller passes an empty contexto, as
        // ObtemNomeEmpresa does, the error gets no text from here.
        if (e.contexto().isEmpty())
            e.defineContexto(contexto);
        // The bare throw rethrows the same object; because e is a reference, the context just set
        // travels with it.
        throw;
    }
}

// A caller's value compared with a code column as it comes, without the fill rules: guarded
// and quoted. Where it is shorter than the column it is blank-padded to the column's width,
// which is what the servers' blank-padded comparison of fixed-width columns gives; SQLite
// compares the stored text as it is, so the padding keeps both engines answering alike.
QString comoVem(const QString &valor, int largura)
{
    // Trailing blanks are removed first, so "12  " and "12" give the same literal. Example:
    // comoVem("12", 5) gives '12' followed by three blanks, in quotes. A value longer than largura
    // is not cut: "123456" with width 5 keeps all six characters.
    QString t = SemBrancosFinais(TiraAspas(valor));
    if (t.size() < largura)
        t += QString(largura - t.size(), QLatin1Char(' '));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// The same as a value of the statement builder.
Valor ValorComoVem(const QString &valor, int largura)
{
    // The literal is computed once. The lambda ignores its argument and always returns that text,
    // so the builder applies none of its fill rules to it.
    const QString t = comoVem(valor, largura);
    return Valor([t](const QString &) { return t; });
}

QString brancos(int n) { return QString(n, QLatin1Char(' ')); }

// A fixed-width text read back to its width (PostgreSQL trims a substring of a CHAR column).
QString completadoNaLargura(const QString &valor, int largura) { return (valor + brancos(largura)).left(largura); }

// Characters 9 to 16 of the parameter row's ATABS_DESC_ABREV; null when the row is missing.
std::optional<QString> leUnidadeDoAplicativo(dao::Database &db)
{
    // SubstringSQL() supplies the engine's function head up to the opening parenthesis, which the
    // literal closes with ", 9, 8)". The parameter code 'PARAM-SIS' is padded to 15 characters,
    // the width ObtemDescTabela uses for ATABS_CODIGO_ALFA.
    const dao::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT ") + SubstringSQL() + QStringLiteral("GRLATABS.ATABS_DESC_ABREV, 9, 8) As UNIDADE ")
        + QStringLiteral("  FROM GRLATABS ") + QStringLiteral(" WHERE ATABS_TABELA = 'PDRA' ")
        + QStringLiteral("   AND ATABS_CODIGO_ALFA = 'PARAM-SIS      ' "));
    // Only an empty result gives nullopt. A row with a blank field still answers a value: eight
    // blanks after completadoNaLargura.
    if (rs.eof())
        return std::nullopt;
    // Padding back to width 8 keeps the answer the same size on every engine. For example, "AB"
    // becomes "AB" and six blanks, and a longer text is cut to eight characters.
    return completadoNaLargura(rs.text(QStringLiteral("UNIDADE")), 8);
}

}   // namespace

QString ObtemNomeEmpresa(const QString &pTipo, const QString &pCodigo, const QString &pOpcao)
{
    const QString coluna = colunaNome(pOpcao);
    // The type is compared padded to width 1 and the code to width 5, the same widths the batched
    // ObtemNomesEmpresas uses.
    Comando c = Comando::selecao(coluna + QStringLiteral(" AS NOME"), QStringLiteral("SUPAEMPR"))
                    .onde(QStringLiteral("AEMPR_TIPO"), ValorComoVem(pTipo, 1));
    // Partners whose CNPJ begins with the code: the code is literal text, a typed '%' or '_'
    // matches itself.
    if (pOpcao == QLatin1String("AC"))
        c.ondeLiteral(QStringLiteral("AEMPR_CGC"), Prefixo{QLatin1Char('0') + pCodigo});
    else
        c.onde(QStringLiteral("AEMPR_CODIGO"), ValorComoVem(pCodigo, 5));
    // The SQL is built before the read and captured by reference. consulta runs the lambda at
    // once, so the reference is still valid when it is used.
    const QString sql = c.sql();
    // The no-row fallback and the no-current-record fallback are both an empty string, and no
    // context is added to a failed read here.
    return consulta<QString>(
        [&](dao::Database &db) {
            const dao::Recordset rs = leEmpresas(db, sql);
            // Only the first row is read. Trimming removes blanks on both sides, so a blank stored
            // name answers empty, which the batched look-up treats as not found.
            return rs.eof() ? QString() : rs.text(QStringLiteral("NOME")).trimmed();
        },
        QString(), QString());
}

bool ExisteUnidade(const QString &pEmpresa, const QString &pUnidade)
{
    // Here the values go through Texto, the literal builder's rules, rather than comoVem's
    // padding.
    const QString sql = Comando::selecao(QStringLiteral("UNIDADE"), QStringLiteral("VIEWEMPUNIDS"))
                            .onde(QStringLiteral("EMPRESA"), Texto(pEmpresa, 2))
                            .onde(QStringLiteral("UNIDADE"), Texto(pUnidade, 8))
                            .sql();
    // Existence is judged only by whether the first open has a row; no column is read.
    return consulta<bool>([&](dao::Database &db) { return !db.openRecordset(sql).eof(); }, false,
                          QStringLiteral("Erro na verificação da Empresa/Unidade: ") + pEmpresa + QLatin1Char('/')
                              + pUnidade);
}

QString ObtemUnidadeBase()
{
    return consulta<QString>(
        [](dao::Database &db) {
            // The message box is shown only when the parameter row is missing. A failed read
            // raises instead, and a no-current-record error answers empty with no message.
            const std::optional<QString> unidade = leUnidadeDoAplicativo(db);
            if (!unidade) {
                mensagens().mostra(
                    {TipoCaixa::Simples, QStringLiteral("Verifique parâmetro de Unidade do aplicativo ZYMK"), {}});
                return QString();
            }
            return *unidade;
        },
        QString(), QStringLiteral("Erro obtendo a Unidade do aplicativo ZYMK"));
}

QString ObtemUnidadePadrao()
{
    // value_or gives eight blanks when the row is missing, the same as the fallback, and unlike
    // ObtemUnidadeBase no message is shown.
    return consulta<QString>([](dao::Database &db) { return leUnidadeDoAplicativo(db).value_or(brancos(8)); },
                             brancos(8), QStringLiteral("Erro obtendo Unidade padrão do ZymK"));
}

QString ObtemNomeUnidade(const QString &pEmpresa, const QString &pUnidade, const QString &pOpcao)
{
    // Only exactly "A" selects the short name; any other option reads NOME.
    const bool abreviado = pOpcao == QLatin1String("A");
    // The blank default has the width of the column chosen: 20 for the short name, 50 otherwise.
    const QString vazio = brancos(abreviado ? 20 : 50);
    const QString sql =
        Comando::selecao((abreviado ? QStringLiteral("NOMEABREV") : QStringLiteral("NOME")) + QStringLiteral(" AS DESCRICAO"),
                         QStringLiteral("UNIDADE"))
            .onde(QStringLiteral("CODIGOEMP"), ValorComoVem(pEmpresa, 2))
            .onde(QStringLiteral("CODIGO"), ValorComoVem(pUnidade, 8))
            .sql();
    return consulta<QString>(
        [&](dao::Database &db) {
            const dao::Recordset rs = db.openRecordset(sql);
            if (rs.eof())
                return vazio;
            const QString nome = rs.text(QStringLiteral("DESCRICAO"));
            // A name made only of blanks answers the padded default. A non-blank name is returned
            // as stored, neither trimmed nor padded.
            return nome.trimmed().isEmpty() ? vazio : nome;
        },
        vazio, QString());
}

QString ObtemUFEmpresa()
{
    const Sessao &s = sessao();
    // The own company's type and code are read from the session when the statement is built, not
    // when it runs.
    const QString sql = Comando::selecao(QStringLiteral("AEMPR_ESTADO AS ESTADO"), QStringLiteral("SUPAEMPR"))
                            .onde(QStringLiteral("AEMPR_TIPO"), ValorComoVem(s.TipoEmpresaPropria, 1))
                            .onde(QStringLiteral("AEMPR_CODIGO"), ValorComoVem(s.CodigoEmpresaPropria, 5))
                            .sql();
    return consulta<QString>(
        [&](dao::Database &db) {
            const dao::Recordset rs = db.openRecordset(sql);
            // The state is padded back to two characters, so a trimmed or short value keeps the
            // documented width.
            return rs.eof() ? brancos(2) : completadoNaLargura(rs.text(QStringLiteral("ESTADO")), 2);
        },
        brancos(2), QStringLiteral("Erro obtendo UF da Empresa"));
}

QString ObtemNomeUsuario(const QString &pMatricula)
{
    const QString sql = Comando::selecao(QStringLiteral("AMATR_NOME"), QStringLiteral("GRLAMATR"))
                            .onde(QStringLiteral("AMATR_MATRICULA"), Texto(pMatricula, 15))
                            .sql();
    return consulta<QString>(
        [&](dao::Database &db) {
            const dao::Recordset rs = db.openRecordset(sql);
            // The 80 blanks come only when there is no row; a found name is returned as stored,
            // whatever its length.
            return rs.eof() ? brancos(80) : rs.text(QStringLiteral("AMATR_NOME"));
        },
        brancos(80), QStringLiteral("Erro obtendo nome do usuário: ") + pMatricula);
}

QString ObtemPlanoAtual()
{
    // EmpresaLogada is read from the session at build time and padded to width 2.
    const QString sql = Comando::selecao(QStringLiteral("PLANOATUAL"), QStringLiteral("PARAMCONTABIL"))
                            .onde(QStringLiteral("CODIGOEMP"), ValorComoVem(sessao().EmpresaLogada, 2))
                            .sql();
    return consulta<QString>(
        [&](dao::Database &db) {
            const dao::Recordset rs = db.openRecordset(sql);
            return rs.eof() ? brancos(3) : completadoNaLargura(rs.text(QStringLiteral("PLANOATUAL")), 3);
        },
        brancos(3), QStringLiteral("Erro obtendo plano de contas atual"));
}

QString ObtemDescConta(const QString &pEmpresa, const QString &pPlano, const QString &pConta)
{
    // The company and plan are padded by comoVem, while the account goes through Texto with width
    // 10.
    const QString sql = Comando::selecao(QStringLiteral("DESCRICAO"), QStringLiteral("PLANODETALHE"))
                            .onde(QStringLiteral("CODIGOEMP"), ValorComoVem(pEmpresa, 2))
                            .onde(QStringLiteral("CODIGOPLANO"), ValorComoVem(pPlano, 3))
                            .onde(QStringLiteral("CODIGOCONTA"), Texto(pConta, 10))
                            .sql();
    return consulta<QString>(
        [&](dao::Database &db) {
            const dao::Recordset rs = db.openRecordset(sql);
            return rs.eof() ? brancos(50) : rs.text(QStringLiteral("DESCRICAO"));
        },
        brancos(50),
        QStringLiteral("Erro obtendo Empresa/Plano/Conta Contábil: ") + pEmpresa + QLatin1Char('/') + pPlano
            + QLatin1Char('/') + pConta);
}

bool StatusInativo(const QString &pStatus)
{
    const QString sql = Comando::selecao(QStringLiteral("ASTEM_INATIVO"), QStringLiteral("GRLASTEM"))
                            .onde(QStringLiteral("ASTEM_CODIGO"), ValorComoVem(pStatus, 2))
                            .sql();
    return consulta<bool>(
        [&](dao::Database &db) {
            const dao::Recordset rs = db.openRecordset(sql);
            // Only "S" after trimming counts as inactive. A missing row, a blank value or any
            // other letter answers false.
            return !rs.eof() && rs.text(QStringLiteral("ASTEM_INATIVO")).trimmed() == QLatin1String("S");
        },
        false, QStringLiteral("Erro verificando o status da Empresa"));
}

QString ObtemDescTabela(const QString &pTabela, const QString &pCodigo, const QString &pOpcao)
{
    const bool nome = pOpcao == QLatin1String("N");
    QString sql;
    // Table "STEM" reads GRLASTEM with a 2-wide code. Any other table name reads GRLATABS, with
    // the table padded to width 4 and the code to width 15.
    if (pTabela == QLatin1String("STEM"))
        sql = Comando::selecao((nome ? QStringLiteral("ASTEM_DESCRICAO") : QStringLiteral("ASTEM_ABREVIADA"))
                                   + QStringLiteral(" AS NOME"),
                               QStringLiteral("GRLASTEM"))
                  .onde(QStringLiteral("ASTEM_CODIGO"), ValorComoVem(pCodigo, 2))
                  .sql();
    else
        sql = Comando::selecao((nome ? QStringLiteral("ATABS_DESCRICAO") : QStringLiteral("ATABS_DESC_ABREV"))
                                   + QStringLiteral(" AS NOME"),
                               QStringLiteral("GRLATABS"))
                  .onde(QStringLiteral("ATABS_TABELA"), ValorComoVem(pTabela, 4))
                  .onde(QStringLiteral("ATABS_CODIGO_ALFA"), ValorComoVem(pCodigo, 15))
                  .sql();
    return consulta<QString>(
        [&](dao::Database &db) {
            const dao::Recordset rs = db.openRecordset(sql);
            return rs.eof() ? brancos(1) : rs.text(QStringLiteral("NOME"));
        },
        brancos(1), QStringLiteral("Erro obtendo informações para tabela: ") + pTabela);
}

QString AplicacaoEncerrada(const QString &pAplicacao)
{
    // The condition AAPLC_ENCERRADA = 'S' is part of the statement, so a row exists only for a
    // closed application. An open or unknown one answers "FALSE".
    const QString sql = Comando::selecao(QStringLiteral("AAPLC_ENCERRADA AS ENCERRADA, AAPLC_DATA_ENC AS DATA_ENCERRADA"),
                                         QStringLiteral("GRLAAPLC"))
                            .onde(QStringLiteral("AAPLC_CODIGO"), Texto(pAplicacao, 15))
                            .onde(QStringLiteral("AAPLC_ENCERRADA"), Texto(QStringLiteral("S"), 1))
                            .sql();
    const QString falso = QStringLiteral("FALSE");
    return consulta<QString>(
        [&](dao::Database &db) {
            const dao::Recordset rs = db.openRecordset(sql);
            // The closing date is returned as stored, without trimming or padding.
            return rs.eof() ? falso : rs.text(QStringLiteral("DATA_ENCERRADA"));
        },
        falso, QStringLiteral("Erro verificando o encerramento da Aplicação: ") + pAplicacao);
}

QString ObtemDescAplicacao(const QString &pAplicacao, const QString &pOpcao)
{
    const bool nome = pOpcao == QLatin1String("N");
    const QString vazio = brancos(nome ? 80 : 20);
    // Only "N" selects the full description. Rows are ordered by code and only the first is taken.
    const QString sql = Comando::selecao((nome ? QStringLiteral("AAPLC_DESCRICAO") : QStringLiteral("AAPLC_ABREVIADA"))
                                             + QStringLiteral(" AS DescAplicacao"),
                                         QStringLiteral("GRLAAPLC"))
                            .onde(QStringLiteral("AAPLC_CODIGO"), ValorComoVem(pAplicacao, 15))
                            .resto(QStringLiteral("ORDER BY AAPLC_CODIGO"))
                            .sql();
    return consulta<QString>(
        [&](dao::Database &db) {
            const dao::Recordset rs = db.openRecordset(sql);
            return rs.eof() ? vazio : rs.text(QStringLiteral("DescAplicacao"));
        },
        vazio, QStringLiteral("Erro obtendo aplicação: ") + pAplicacao);
}

bool ExisteAplicacao(const QString &pAplicacao, const QString &pFiltroAplicacao, const QString &pEmpresa,
                     const QString &pFiltroDetalhe)
{
    // The callers' extra conditions follow the key ("AND ..."), SQL of the calling code.
    const QString aplicacao = Comando::selecao(QStringLiteral("AAPLC_CODIGO"), QStringLiteral("GRLAAPLC"))
                                  .onde(QStringLiteral("AAPLC_CODIGO"), Texto(pAplicacao, 15))
                                  .sql()
                              + pFiltroAplicacao;   // sql-check: safe, caller-built SQL by contract (see the header)
    const QString detalhe = Comando::selecao(QStringLiteral("AAPDT_APLICACAO"), QStringLiteral("GRLAAPDT"))
                                .onde(QStringLiteral("AAPDT_EMPRESA"), Texto(pEmpresa, 2))
                                .onde(QStringLiteral("AAPDT_APLICACAO"), Texto(pAplicacao, 15))
                                .sql()
                            + pFiltroDetalhe;   // sql-check: safe, caller-built SQL by contract (see the header)
    return consulta<bool>(
        [&](dao::Database &db) {
            // The detail statement runs only when the application row exists. Both statements
            // carry the caller's filters appended after the key conditions.
            if (db.openRecordset(aplicacao).eof())
                return false;
            return !db.openRecordset(detalhe).eof();
        },
        false, QStringLiteral("Erro verificando a Aplicação: ") + pAplicacao);
}

namespace {

// The address columns of a partner's own row and of an alternative address, under the names
// `enderecoLido` reads.
const QString ColunasEnderecoEmpresa = QStringLiteral(
    "AEMPR_CGC As CGC, AEMPR_CPF As CPF, AEMPR_RUA_AV As Rua, AEMPR_NRO As Numero, AEMPR_COMPL As Complemento, "
    "AEMPR_BAIRRO_DIST As Bairro, AEMPR_CEP As Cep, AEMPR_CIDADE As Cidade, AEMPR_ESTADO As UF");
// The alternative-address columns take the same aliases as the own-row columns, so enderecoLido
// reads both alike.
const QString ColunasEnderecoAlternativo = QStringLiteral(
    "AENDR_CGC As CGC, AENDR_CPF As CPF, AENDR_RUA_AV As Rua, AENDR_NRO As Numero, AENDR_COMPL As Complemento, "
    "AENDR_BAIRRO_DIST As Bairro, AENDR_CEP As Cep, AENDR_CIDADE As Cidade, AENDR_ESTADO As UF");

EnderecoEntregaT enderecoLido(const dao::Recordset &rs)
{
    EnderecoEntregaT end;
    // Only the last 14 characters of CGC are kept; a shorter value is kept whole.
    end.CGC = rs.text(QStringLiteral("CGC")).right(14);
    end.CPF = rs.text(QStringLiteral("CPF"));
    end.Rua = rs.text(QStringLiteral("Rua"));
    end.Numero = rs.text(QStringLiteral("Numero"));
    end.Complemento = rs.text(QStringLiteral("Complemento"));
    end.Bairro = rs.text(QStringLiteral("Bairro"));
    // Zeros are put in front and the last eight characters are kept. For example, "1234567"
    // becomes "01234567".
    end.Cep = (QStringLiteral("00000000") + rs.text(QStringLiteral("Cep"))).right(8);
    end.Cidade = rs.text(QStringLiteral("Cidade"));
    end.UF = rs.text(QStringLiteral("UF"));
    return end;
}

// How a caller's code compares with a stored one: the caller's value as comoVem writes it, the
// stored value as read (PostgreSQL may give a fixed-width text back trimmed), both without the
// padding.
QString codigoComparado(const QString &valor) { return SemBrancosFinais(TiraAspas(valor)); }

// The distinct values of a list, in chunks of at most n.
std::vector<QStringList> emLotes(const QStringList &valores, qsizetype n)
{
    // Duplicates are removed first, so a repeated code is read only once. With 900 distinct codes
    // and n = 400 the chunks hold 400, 400 and 100 codes. An empty list gives no chunks, so no
    // statement runs.
    QStringList distintos = valores;
    distintos.removeDuplicates();
    std::vector<QStringList> lotes;
    for (qsizetype k = 0; k < distintos.size(); k += n)
        lotes.push_back(distintos.mid(k, n));
    return lotes;
}

std::vector<Valor> valoresComoVem(const QStringList &valores, int largura)
{
    std::vector<Valor> v;
    v.reserve(size_t(valores.size()));
    // Each code is padded to the same width the single look-up uses, so the IN list matches the
    // same rows.
    for (const QString &c : valores)
        v.push_back(ValorComoVem(c, largura));
    return v;
}

}   // namespace

QHash<QString, QString> ObtemNomesEmpresas(const QString &pTipo, const QStringList &pCodigos, const QString &pOpcao,
                                           int pPorLeitura)
{
    const QString coluna = colunaNome(pOpcao);
    QHash<QString, QString> nomes;
    for (const QStringList &lote : emLotes(pCodigos, pPorLeitura)) {
        // The code is selected with the name so that each row can be matched back to the codes
        // asked.
        const QString sql = Comando::selecao(QStringLiteral("AEMPR_CODIGO AS CODIGO, ") + coluna + QStringLiteral(" AS NOME"),
                                             QStringLiteral("SUPAEMPR"))
                                .onde(QStringLiteral("AEMPR_TIPO"), ValorComoVem(pTipo, 1))
                                .ondeEm(QStringLiteral("AEMPR_CODIGO"), valoresComoVem(lote, 5))
                                .sql();
        QHash<QString, QString> lidos;   // by the stored code, without its padding
        // The boolean result is discarded; consulta is used for its error handling. A
        // no-current-record error ends the chunk with whatever lidos already holds, and other
        // errors propagate with no context added.
        consulta<bool>(
            [&](dao::Database &db) {
                // The whole result set is walked, unlike the single look-up, which reads one row.
                for (dao::Recordset rs = leEmpresas(db, sql); !rs.eof(); rs.moveNext())
                    lidos.insert(SemBrancosFinais(rs.text(QStringLiteral("CODIGO"))), rs.text(QStringLiteral("NOME")).trimmed());
                return true;
            },
            false, QString());
        // Each code as given is matched by its form without trailing blanks. "12" and "12 " are
        // distinct after emLotes, so both are answered from the same row, each under its own text.
        // Empty names are left out, as the single look-up's empty answer means none.
        for (const QString &c : lote)
            if (const auto it = lidos.constFind(codigoComparado(c)); it != lidos.constEnd() && !it->isEmpty())
                nomes.insert(c, *it);
    }
    return nomes;
}

QHash<QPair<QString, QString>, EnderecoEntregaT> ObtemEnderecosEntrega(const QString &pTipoCliente,
                                                                       const QList<QPair<QString, QString>> &pPedidos,
                                                                       int pPorLeitura)
{
    // Clients are collected with repeats; emLotes makes them distinct per chunk.
    QStringList clientes;
    for (const auto &[cliente, endereco] : pPedidos)
        clientes << cliente;
    QHash<QPair<QString, QString>, EnderecoEntregaT> achados;
    for (const QStringList &lote : emLotes(clientes, pPorLeitura)) {
        // Membership in the chunk picks which requests are served by this chunk's statements.
        const QSet<QString> doLote(lote.cbegin(), lote.cend());
        // The alternative address numbers asked of the clients of the chunk ("00" is the own row).
        QStringList numeros;
        // Only requests whose client is in this chunk contribute numbers, and "00" is left out
        // because it reads the own row.
        for (const auto &[cliente, endereco] : pPedidos)
            if (endereco != QLatin1String("00") && doLote.contains(cliente))
                numeros << endereco;
        numeros.removeDuplicates();
        QHash<QString, EnderecoEntregaT> proprios;                    // by client code
        QHash<QPair<QString, QString>, EnderecoEntregaT> alternativos;   // by client code and number
        consulta<bool>(
            [&](dao::Database &db) {
                // The first statement reads the own row of every client in the chunk, whatever
                // number each request asked.
                dao::Recordset rs = leEmpresas(db,
                    Comando::selecao(QStringLiteral("AEMPR_CODIGO As CODIGO, ") + ColunasEnderecoEmpresa, QStringLiteral("SUPAEMPR"))
                        .onde(QStringLiteral("AEMPR_TIPO"), ValorComoVem(pTipoCliente, 1))
                        .ondeEm(QStringLiteral("AEMPR_CODIGO"), valoresComoVem(lote, 5))
                        .sql());
                for (; !rs.eof(); rs.moveNext())
                    proprios.insert(SemBrancosFinais(rs.text(QStringLiteral("CODIGO"))), enderecoLido(rs));
                // The second statement is skipped when no alternative number was asked or when no
                // client of the chunk exists, since an alternative only counts for a partner with
                // an own row.
                if (numeros.isEmpty() || proprios.isEmpty())
                    return true;
                // Every client of the chunk is crossed with every number asked, so rows may come
                // back for pairs no request named. For example, requests (A,01) and (B,02) also
                // read (A,02) if it exists; such rows are simply not matched below.
                rs = leEmpresas(db,
                    Comando::selecao(QStringLiteral("AENDR_CODIGO As CODIGO, AENDR_NUM_ENDER As NUM_ENDER, ") + ColunasEnderecoAlternativo,
                                     QStringLiteral("SUPAENDR"))
                        .onde(QStringLiteral("AENDR_TIPO_EMPR"), ValorComoVem(pTipoCliente, 1))
                        .ondeEm(QStringLiteral("AENDR_CODIGO"), valoresComoVem(lote, 5))
                        .ondeEm(QStringLiteral("AENDR_NUM_ENDER"), valoresComoVem(numeros, 2))
                        .sql());
                for (; !rs.eof(); rs.moveNext())
                    alternativos.insert({SemBrancosFinais(rs.text(QStringLiteral("CODIGO"))), SemBrancosFinais(rs.text(QStringLiteral("NUM_ENDER")))},
                                        enderecoLido(rs));
                return true;
            },
            false, QStringLiteral("Erro obtendo endereço da empresa: ") + pTipoCliente + QLatin1Char('-') + lote.value(0));
        // As ObtemEnderecoEntrega: the alternative address of a partner that exists, else its own.
        for (const auto &pedido : pPedidos) {
            const auto &[cliente, endereco] = pedido;
            if (!doLote.contains(cliente))
                continue;
            const QString codigo = codigoComparado(cliente);
            const auto proprio = proprios.constFind(codigo);
            // A client without an own row gets no entry even when an alternative row exists, as
            // the single look-up, which joins SUPAEMPR, also finds none.
            if (proprio == proprios.constEnd())
                continue;
            // "00" never looks among the alternatives. Any other number is compared without
            // trailing blanks.
            const auto alternativo = endereco == QLatin1String("00") ? alternativos.constEnd()
                                                                     : alternativos.constFind({codigo, codigoComparado(endereco)});
            // The answer is keyed by the request pair exactly as given; an alternative that is
            // missing falls back to the own row.
            achados.insert(pedido, alternativo != alternativos.constEnd() ? *alternativo : *proprio);
        }
    }
    return achados;
}

bool ObtemEnderecoEntrega(const QString &pTipoCliente, const QString &pCliente, const QString &pEndereco)
{
    EnderecoEntregaT &end = sessao().EnderecoEntrega;
    // The session's address is cleared first, so no partner, a no-current-record error or a failed
    // read leaves every field empty.
    end = EnderecoEntregaT{};
    Condicoes empresa;
    // The type and code conditions are built once and used by both statements.
    empresa.onde(QStringLiteral("AEMPR_TIPO"), ValorComoVem(pTipoCliente, 1)).onde(QStringLiteral("AEMPR_CODIGO"), ValorComoVem(pCliente, 5));
    auto preenche = [&end](const dao::Recordset &rs) { end = enderecoLido(rs); };
    return consulta<bool>(
        [&](dao::Database &db) {
            // A number other than "00" first tries the alternative address, joining SUPAEMPR and
            // SUPAENDR on type and code.
            if (pEndereco != QLatin1String("00")) {
                const dao::Recordset rs = leEmpresas(db,
                    Comando::selecao(ColunasEnderecoAlternativo, QStringLiteral("SUPAEMPR, SUPAENDR"))
                        .onde(empresa)
                        .onde(QStringLiteral("AEMPR_TIPO"), Expressao(QStringLiteral("AENDR_TIPO_EMPR")))
                        .onde(QStringLiteral("AEMPR_CODIGO"), Expressao(QStringLiteral("AENDR_CODIGO")))
                        .onde(QStringLiteral("AENDR_NUM_ENDER"), ValorComoVem(pEndereco, 2))
                        .sql());
                if (!rs.eof()) {
                    preenche(rs);
                    return true;
                }
            }
            // The own row is read for "00" and whenever the alternative address was not found.
            const dao::Recordset rs = leEmpresas(db,
                Comando::selecao(ColunasEnderecoEmpresa, QStringLiteral("SUPAEMPR"))
                    .onde(empresa)
                    .sql());
            // Only a missing partner answers false; a found row always fills the address and
            // answers true.
            if (rs.eof())
                return false;
            preenche(rs);
            return true;
        },
        false, QStringLiteral("Erro obtendo endereço da empresa: ") + pTipoCliente + QLatin1Char('-') + pCliente);
}

// The count only grows. The difference between two readings gives the statements a consult spent.
long LeiturasDeEmpresas() { return g_leiturasEmpresas; }

bool PermiteTipoEmpresa(const QString &pMatricula, const QString &pTipo)
{
    static const QStringList letras = {QStringLiteral("C"), QStringLiteral("F"), QStringLiteral("R"),
                                       QStringLiteral("T"), QStringLiteral("O")};
    // The check against the five letters comes before any read, so any other letter answers false
    // without a statement.
    if (!letras.contains(pTipo))   // no column for the letter: nothing to ask
        return false;
    // The column's name takes the letter, one of the five above.
    const QString sql = Comando::selecao(QStringLiteral("AMATR_EMPRESA_") + pTipo + QStringLiteral(" AS REG"),   // sql-check: safe, pTipo is one of five letters
                                         QStringLiteral("GRLAMATR"))
                            .onde(QStringLiteral("AMATR_MATRICULA"), Texto(pMatricula, 15))
                            .sql();
    return consulta<bool>(
        [&](dao::Database &db) {
            const dao::Recordset rs = db.openRecordset(sql);
            // Only "1" after trimming grants the type; a missing user or any other value answers
            // false.
            return !rs.eof() && rs.text(QStringLiteral("REG")).trimmed() == QLatin1String("1");
        },
        false, QStringLiteral("Erro na verificação de permissão ao Tipo de Empresa da matrícula do usuário"));
}

}   // namespace zq
