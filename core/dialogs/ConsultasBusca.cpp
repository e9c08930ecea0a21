/*
 * Builds the SQL text of the four pickers from their filter structs and decides where a pick is
 * written back, all as functions with no widgets. Each Sql function gathers conditions in a
 * Condicoes: typed text becomes a Padrao, a user pattern, and fixed values go through Texto or
 * Codigo. It then hands them to Comando::selecao with its column list, table list and ORDER BY,
 * and returns the finished text. The Destino and Devolve functions read only the names of the
 * calling window and its focused control, so they share no state with the queries.
 */
#include "core/dialogs/ConsultasBusca.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/forms/Janela.h"

#include <vector>

namespace zq {

namespace {

// A picker's text filter counts only with more than one character: a single letter or a lone %
// is ignored.
bool filtroValido(const QString &t) { return t.size() > 1; }

// % and _ are the SQL LIKE wildcards; the postal-code picker uses this test to choose between a
// pattern and an exact comparison.
bool temCuringa(const QString &t) { return t.contains(u'%') || t.contains(u'_'); }

}   // namespace

// A null of any type, a null date included, returns empty before the type tests; date types are
// tested before the generic toString so they read as the rest of the program writes dates.
QString TextoValorBusca(const QVariant &valor)
{
    if (valor.isNull())
        return {};
    if (valor.typeId() == QMetaType::QDate)
        return TextoDataBarras(valor.toDate());
    if (valor.typeId() == QMetaType::QDateTime)
        return TextoDataHora(valor.toDateTime());
    return valor.toString();
}

// --- Partner picker ------------------------------------------------------------------------------

QString SqlBuscaCDT(const FiltroBuscaCDT &f)
{
    // With no box ticked all three types apply, so an untouched filter lists every partner instead
    // of none; e.g. only clientes ticked gives tipos = {'C'}, none ticked gives {'D','C','T'}.
    const bool nenhum = !f.depositantes && !f.clientes && !f.transportadoras;
    std::vector<Valor> tipos;
    if (nenhum || f.depositantes)
        tipos.push_back(Texto(QStringLiteral("D"), 1));
    if (nenhum || f.clientes)
        tipos.push_back(Texto(QStringLiteral("C"), 1));
    if (nenhum || f.transportadoras)
        tipos.push_back(Texto(QStringLiteral("T"), 1));

    Condicoes c;
    // tipos never ends up empty (either all three are pushed or at least one flag is set), so this
    // IN condition always has values.
    c.ondeEm(QStringLiteral("AEMPR_TIPO"), tipos);
    if (filtroValido(f.codigo))
        c.ondePadrao(QStringLiteral("AEMPR_CODIGO"), Padrao{f.codigo});
    if (filtroValido(f.nome))
        c.ondePadrao(QStringLiteral("AEMPR_NOME_ABREV"), Padrao{f.nome});
    if (filtroValido(f.razao))
        c.ondePadrao(QStringLiteral("AEMPR_RAZAO_SOCIAL"), Padrao{f.razao});
    // The stored CNPJ is led by a "0".
    if (filtroValido(f.cnpj))
        c.ondePadrao(QStringLiteral("AEMPR_CGC"), Padrao{QStringLiteral("0") + f.cnpj});
    if (filtroValido(f.cpf))
        c.ondePadrao(QStringLiteral("AEMPR_CPF"), Padrao{f.cpf});
    // Both boxes ticked or both cleared list the same rows, so the status test is added only when
    // exactly one is ticked; ativas alone keeps partners whose GRLASTEM status row has
    // ASTEM_INATIVO 'N', inativas alone those with 'S'.
    if (f.ativas != f.inativas)
        c.ondeExpressao(QStringLiteral("EXISTS (SELECT * FROM GRLASTEM WHERE ASTEM_CODIGO = AEMPR_STATUS AND ASTEM_INATIVO = ")
                        + (f.ativas ? QStringLiteral("'N')") : QStringLiteral("'S')")));

    // Ordered by type then code, so the grid groups the D, C and T partners together.
    return Comando::selecao(QStringLiteral("AEMPR_TIPO, AEMPR_CODIGO, AEMPR_NOME_ABREV, AEMPR_RAZAO_SOCIAL, AEMPR_STATUS, "
                                           "AEMPR_NOME_CONT1, AEMPR_FONE_CONT1, AEMPR_TELEX_CONT1, AEMPR_FAX_CONT1, "
                                           "AEMPR_CGC, AEMPR_CPF"),
                            QStringLiteral("SUPAEMPR"))
        .onde(c)
        .resto(QStringLiteral("ORDER BY AEMPR_TIPO, AEMPR_CODIGO"))
        .sql();
}

// Decides by the window's name prefix first, then by words in the control's name in a fixed order;
// e.g. in a frmMov window "txtCódigoTranspInicial" holds both "Ini" and "Transp", and "Ini" is
// tested first, giving the initial carrier fields. The tests are case sensitive, so "ini" matches
// nothing.
DestinoCDT DestinoBuscaCDT(const QString &janela, const QString &n)
{
    const auto tem = [&n](const char *palavra) { return n.contains(QLatin1String(palavra), Qt::CaseSensitive); };
    const auto destino = [](const char *codigo, const char *tipo, const char *letra) {
        return DestinoCDT{QString::fromUtf8(codigo), QString::fromUtf8(tipo), QString::fromUtf8(letra)};
    };
    // frmTab windows get an empty letter, so the picked row's own type is used.
    if (janela.startsWith(QLatin1String("frmTab")))
        return destino("txtCódigoEmpresa", "txtTipoEmpresa", "");
    if (janela.startsWith(QLatin1String("frmMov"))) {
        if (tem("Ini"))
            return destino("txtCódigoTranspInicial", "txtTipoTranspInicial", "T");
        if (tem("Fin"))
            return destino("txtCódigoTranspFinal", "txtTipoTranspFinal", "T");
        if (tem("Transp"))
            return destino("txtCódigoTransp", "txtTipoTransp", "T");
        // Any other frmMov control falls back to the company fields with the letter 'D'.
        return destino("txtCódigoEmpresa", "txtTipoEmpresa", "D");
    }
    if (janela.startsWith(QLatin1String("frmCon"))) {
        if (tem("Trans")) {
            if (tem("Ini"))
                return destino("txtCódigoTranspInicial", "txtTipoTranspInicial", "T");
            if (tem("Fin"))
                return destino("txtCódigoTranspFinal", "txtTipoTranspFinal", "T");
            // The carrier and client families have only initial and final fields here; a control
            // naming the family but neither end gets an empty destination.
            return {};
        }
        if (tem("Cliente")) {
            if (tem("Ini"))
                return destino("txtCódigoClienteInicial", "txtTipoClienteInicial", "C");
            if (tem("Fin"))
                return destino("txtCódigoClienteFinal", "txtTipoClienteFinal", "C");
            return {};
        }
        if (tem("Ini"))
            return destino("txtCódigoEmpresaInicial", "txtTipoEmpresaInicial", "D");
        if (tem("Fin"))
            return destino("txtCódigoEmpresaFinal", "txtTipoEmpresaFinal", "D");
        return destino("txtCódigoEmpresa", "txtTipoEmpresa", "D");
    }
    // Any other window prefix gives an empty DestinoCDT.
    return {};
}

// --- Ledger-account picker -----------------------------------------------------------------------

QString SqlBuscaCC(const FiltroBuscaCC &f)
{
    // Company and chart always restrict the rows; unlike the other pickers, one typed character
    // already counts here, because only blank text is skipped.
    Condicoes c;
    c.onde(QStringLiteral("PlanoDetalhe.CodigoEmp"), Texto(f.empresa, 2));
    c.onde(QStringLiteral("PlanoDetalhe.CodigoPlano"), Texto(f.plano, 3));
    if (!f.conta.trimmed().isEmpty())
        c.ondePadrao(QStringLiteral("CodigoConta"), Padrao{f.conta});
    if (!f.reduzido.trimmed().isEmpty())
        c.ondePadrao(QStringLiteral("CodigoReduzido"), Padrao{f.reduzido});
    if (!f.descricao.trimmed().isEmpty())
        c.ondePadrao(QStringLiteral("Descricao"), Padrao{f.descricao});

    QString ordem;
    // Every enum value has its case, so the ORDER BY text is set for any valid OrdemBuscaCC;
    // Resultado groups accounts by their result account, then by account code.
    switch (f.ordem) {
    case OrdemBuscaCC::Conta: ordem = QStringLiteral("ORDER BY CodigoConta"); break;
    case OrdemBuscaCC::Reduzido: ordem = QStringLiteral("ORDER BY CodigoReduzido"); break;
    case OrdemBuscaCC::Resultado: ordem = QStringLiteral("ORDER BY ContaResultado, CodigoConta"); break;
    }
    // The AS names, not the PlanoDetalhe column names, are the field names of the result, so a
    // column reading a field must use the alias.
    return Comando::selecao(
               QStringLiteral("PlanoDetalhe.CodigoConta AS CodigoConta, PlanoDetalhe.Descricao AS Descricao, "
                              "PlanoDetalhe.Grau AS Grau, PlanoDetalhe.Grupo AS Grupo, PlanoDetalhe.Inativa AS Inativa, "
                              "PlanoDetalhe.CodigoReduzido AS CodigoReduzido, PlanoDetalhe.Sinal AS SINAL, "
                              "PlanoDetalhe.PadMonetario AS PADMONETARIO, PlanoDetalhe.Encerramento AS ENCERRAMENTO, "
                              "PlanoDetalhe.Resultado AS RESULTADO, PlanoDetalhe.ContaResultado AS ContaResultado, "
                              "PlanoDetalhe.IncideIRRF AS IRRF, PlanoDetalhe.ExigeAplicacao AS EXAPLC, "
                              "PlanoDetalhe.ExigeCCusto AS EXCCUSTO, PlanoDetalhe.CodigoAlterna AS CodigoAlterna"),
               QStringLiteral("PlanoDetalhe"))
        .onde(c)
        .resto(ordem)
        .sql();
}

// A prefix test only: e.g. "frmMovEstoque" gives true, "frmConSaldo" false.
bool DevolveBuscaCC(const QString &janela)
{
    return janela.startsWith(QLatin1String("frmTab")) || janela.startsWith(QLatin1String("frmMov"));
}

// --- Postal-code picker --------------------------------------------------------------------------

QString SqlBuscaCEP(const FiltroBuscaCEP &f)
{
    Condicoes c;
    // In this order; a pattern when the text holds a wildcard, else the value as stored.
    const auto filtro = [&c](const QString &coluna, const QString &t, const Valor &exato) {
        // Short text is dropped before the wildcard test, so a lone % never becomes a match-all
        // pattern.
        if (!filtroValido(t))
            return;
        // e.g. "0101%" becomes a LIKE pattern, while "1310" is compared as the exact value, the
        // code zero-filled to 8.
        if (temCuringa(t))
            c.ondePadrao(coluna, Padrao{t});
        else
            c.onde(coluna, exato);
    };
    // The width passed with each exact value is the stored width the text is padded to, so the
    // exact comparison meets the padded column as stored.
    filtro(QStringLiteral("CEP"), f.cep, Codigo(f.cep, 8));
    filtro(QStringLiteral("UF"), f.uf, Texto(f.uf, 2));
    filtro(QStringLiteral("Cidade"), f.cidade, Texto(f.cidade, 55));
    filtro(QStringLiteral("Bairro"), f.bairro, Texto(f.bairro, 55));
    filtro(QStringLiteral("Endereco"), f.endereco, Texto(f.endereco, 80));
    return Comando::selecao(QStringLiteral("CEP, Endereco, TipoLogr, Complemento, Bairro, Cidade, UF"), QStringLiteral("CEP"))
        .onde(c)
        .resto(QStringLiteral("ORDER BY CEP"))
        .sql();
}

// "Inicial" is tested before "Final", case sensitively by QString's default; any other control
// name falls back to txtCEP.
QString DestinoBuscaCEP(const QString &n)
{
    if (n.contains(QLatin1String("Inicial")))
        return QStringLiteral("txtCEPInicial");
    if (n.contains(QLatin1String("Final")))
        return QStringLiteral("txtCEPFinal");
    return QStringLiteral("txtCEP");
}

// --- Application picker --------------------------------------------------------------------------

QString SqlBuscaAplicacao(const FiltroBuscaAplicacao &f)
{
    // The three tables are joined by plain WHERE equalities (application to partner type and code,
    // unit detail to application), so the join conditions sit among the filters in Condicoes.
    Condicoes c;
    c.ondeExpressao(QStringLiteral("AAPLC_TIPO_EMPR = AEMPR_TIPO"));
    c.onde(QStringLiteral("AAPDT_EMPRESA"), Texto(f.empresa, 2));
    c.onde(QStringLiteral("AAPDT_UNIDADE"), Texto(f.unidade, 8));
    c.ondeExpressao(QStringLiteral("AAPDT_APLICACAO = AAPLC_CODIGO"));
    // permite joins the entry and exit flags; with both set it becomes "AAPDT_PERMITE_ENT = 'S' OR
    // AAPDT_PERMITE_SAI = 'S'".
    QString permite;
    if (f.entrada)
        permite = QStringLiteral("AAPDT_PERMITE_ENT = 'S'");
    if (f.saida)
        permite += (permite.isEmpty() ? QString() : QStringLiteral(" OR ")) + QStringLiteral("AAPDT_PERMITE_SAI = 'S'");
    // With neither flag set "1 = 0" makes the query return no rows instead of dropping the
    // restriction.
    c.ondeExpressao(permite.isEmpty() ? QStringLiteral("1 = 0") : permite);
    c.ondeExpressao(QStringLiteral("AAPLC_COD_EMPR = AEMPR_CODIGO"));
    if (filtroValido(f.codigo))
        c.ondePadrao(QStringLiteral("AAPLC_CODIGO"), Padrao{f.codigo});
    if (filtroValido(f.abreviada))
        c.ondePadrao(QStringLiteral("AAPLC_ABREVIADA"), Padrao{f.abreviada});
    if (filtroValido(f.descricao))
        c.ondePadrao(QStringLiteral("AAPLC_DESCRICAO"), Padrao{f.descricao});
    if (filtroValido(f.centro))
        c.ondePadrao(QStringLiteral("AAPDT_CENTRO"), Padrao{f.centro});
    // The status field holds one character; a typed one filters the status, as its hint says.
    if (!f.status.trimmed().isEmpty())
        c.onde(QStringLiteral("AAPLC_STATUS"), Texto(f.status, 1));
    // The open/closed test applies only when exactly one flag is set; the defaults (abertas only)
    // list applications with AAPLC_ENCERRADA 'N'.
    if (f.abertas != f.encerradas)
        c.onde(QStringLiteral("AAPLC_ENCERRADA"), Texto(f.abertas ? QStringLiteral("N") : QStringLiteral("S"), 1));

    return Comando::selecao(
               QStringLiteral("AAPLC_CODIGO AS CODIGO, AAPLC_DESCRICAO AS DESCRICAO, AAPLC_ABREVIADA AS ABREVIADA, "
                              "AAPDT_CENTRO AS CENTRO, AAPLC_DATA_CAD AS DATA_CAD, AAPLC_DATA_INI AS DATA_INI, "
                              "AAPLC_DATA_ATU AS DATA_ATU, AAPLC_DATA_ENC AS DATA_ENC, AAPLC_MATR_ENC AS MATR_ENC, "
                              "AAPLC_STATUS AS STATUS, AAPLC_ENCERRADA AS ENCERRADA, AAPLC_TIPO_EMPR AS TIPO_EMPR, "
                              "AAPLC_COD_EMPR AS COD_EMPR, AEMPR_RAZAO_SOCIAL AS RAZAO_SOCIAL, "
                              "AAPDT_PERMITE_ENT AS PERMITE_ENT, AAPDT_PERMITE_SAI AS PERMITE_SAI"),
               QStringLiteral("GRLAAPLC, GRLAAPDT, SUPAEMPR"))
        .onde(c)
        .resto(QStringLiteral("ORDER BY AAPLC_CODIGO"))
        .sql();
}

// Reads fixed positions of the text: characters 6–7 become the day, 4–5 the month and 0–3 the
// year; a blank text gives ten blanks, the width of a formatted date.
QString DataBuscaAplicacao(const QString &d)
{
    if (d.trimmed().isEmpty())
        return QString(10, u' ');
    return d.mid(6, 2) + u'/' + d.mid(4, 2) + u'/' + d.left(4);
}

}   // namespace zq
