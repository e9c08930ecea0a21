/*
 * Builds the stock queries used by the posting windows and runs two small reads, item data and
 * packaging, on the session's database. Every query filters on the login company (Empresa()) and
 * the given unit. The stock queries join ADMAESTQ to its GRLALOCA location and to SUPAEMPR through
 * JuncaoDonoLocalSQL. The Lista functions return Codigo and Nome pairs sorted by code for pick
 * lists; the Leitura functions return SQL text for the caller to open.
 */
#include "stock/ConsultasEstoque.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/db/Sessao.h"
#include "stock/EmpresaLogada.h"
#include "stock/Localizacoes.h"

namespace zq::estoque {

namespace {

// The balance rows of the company, unit and item joined to their location and its owner.
Condicoes EstoqueComDono(const QString &unidade, const QString &item)
{
    // The joins are written as expressions because the tables sit in a comma-separated FROM list,
    // so any statement that uses these conditions must name all three tables.
    Condicoes c;
    c.onde(QStringLiteral("AESTQ_EMPRESA"), Empresa())
        .onde(QStringLiteral("AESTQ_UNIDADE"), Texto(unidade, 8))
        .onde(QStringLiteral("AESTQ_COD_ITEM"), Texto(item, 16))
        .ondeExpressao(QStringLiteral("ALOCA_EMPRESA = AESTQ_EMPRESA"))
        .ondeExpressao(QStringLiteral("ALOCA_UNIDADE = AESTQ_UNIDADE"))
        .ondeExpressao(QStringLiteral("ALOCA_LOCALIZACAO = AESTQ_LOCALIZACAO"))
        .ondeExpressao(JuncaoDonoLocalSQL());
    return c;
}

// The FROM list that EstoqueComDono's joins need.
const QString TabelasEstoque = QStringLiteral("ADMAESTQ, GRLALOCA, SUPAEMPR");

}   // namespace

QString LeituraDadosItem(const QString &unidade, const QString &item)
{
    // Description and unit of measure come from ENGAITCD and the origin from ENGAITDT, so an item
    // with no ENGAITDT row in the unit returns nothing.
    return Comando::selecao(QStringLiteral("AITCD_DESCRICAO, AITCD_UNID_MEDIDA, AITDT_PROCEDENCIA"),
                            QStringLiteral("ENGAITDT, ENGAITCD"))
        .onde(QStringLiteral("AITDT_EMPRESA"), Empresa())
        .onde(QStringLiteral("AITDT_UNIDADE"), Texto(unidade, 8))
        .onde(QStringLiteral("AITDT_COD_ITEM"), Texto(item, 16))
        .ondeExpressao(QStringLiteral("AITCD_COD_ITEM = AITDT_COD_ITEM"))
        .sql();
}

QString LeituraEmbalagem(const QString &unidade, const QString &item)
{
    return Comando::selecao(QStringLiteral("AVITM_EMBALAGEM"), QStringLiteral("VNDAVITM"))
        .onde(QStringLiteral("AVITM_EMPRESA"), Empresa())
        .onde(QStringLiteral("AVITM_UNIDADE"), Texto(unidade, 8))
        .onde(QStringLiteral("AVITM_COD_ITEM"), Texto(item, 16))
        .sql();
}

std::optional<DadosItem> LeDadosItem(const QString &unidade, const QString &item)
{
    const dao::Recordset rs = sessao().banco().openRecordset(LeituraDadosItem(unidade, item));
    // An empty result gives no value rather than blank fields.
    if (rs.isEmpty())
        return std::nullopt;
    return DadosItem{rs.text(QStringLiteral("AITCD_DESCRICAO")), rs.text(QStringLiteral("AITCD_UNID_MEDIDA")),
                     rs.text(QStringLiteral("AITDT_PROCEDENCIA"))};
}

Decimal EmbalagemDeTexto(const QString &texto)
{
    const std::optional<Decimal> v = Decimal::lePorRegra(texto.trimmed());
    // A blank, unreadable, zero or negative text falls back to 1, so a caller dividing by the
    // packaging never divides by zero. Example: "12" gives 12, while "" and "-3" both give 1.
    if (!v || *v <= Decimal(0))
        return Decimal(1);
    return *v;
}

Decimal ObtemEmbalagem(const QString &unidade, const QString &item)
{
    const dao::Recordset rs = sessao().banco().openRecordset(LeituraEmbalagem(unidade, item));
    // An item with no VNDAVITM row also counts as 1 per package.
    if (rs.isEmpty())
        return Decimal(1);
    return EmbalagemDeTexto(rs.text(QStringLiteral("AVITM_EMBALAGEM")));
}

QString TextoLinhaItem(const DadosItem &dados, const QString &separador)
{
    // Only the description loses its trailing blanks. Example: "PARAFUSO   ", "UN" and "N" with "
    // - " as the separator give "PARAFUSO - U/M: UN - Proc.: N".
    return SemBrancosFinais(dados.descricao) + separador + QStringLiteral("U/M: ") + dados.unidMedida + separador
           + QStringLiteral("Proc.: ") + dados.procedencia;
}

QString TextoEmbalagem(const Decimal &embalagem)
{
    return QStringLiteral("  Qtd. na Embalagem: ") + embalagem.formata(QStringLiteral("#,###"));
}

QString LeituraItemComEstoque(const QString &unidade, const QString &item)
{
    // Returns one row per balance row of the item; the caller only tests whether any row came
    // back.
    return Comando::selecao(QStringLiteral("AESTQ_COD_ITEM"), TabelasEstoque)
        .onde(EstoqueComDono(unidade, item))
        .sql();
}

QString LeituraOrigem(const QString &unidade, const QString &item, const QString &local)
{
    // Returns a row only when the item has a balance at that location in the unit.
    return Comando::selecao(QStringLiteral("AESTQ_LOCALIZACAO"), TabelasEstoque)
        .onde(EstoqueComDono(unidade, item))
        .onde(QStringLiteral("AESTQ_LOCALIZACAO"), Texto(local, 10))
        .sql();
}

QString LeituraLote(const QString &unidade, const QString &item, const QString &local, const QString &lote)
{
    // Returns the quantity of one item, location and lot; the lot is padded to 15.
    return Comando::selecao(QStringLiteral("AESTQ_QTD_ESTOQUE"), TabelasEstoque)
        .onde(EstoqueComDono(unidade, item))
        .onde(QStringLiteral("AESTQ_LOCALIZACAO"), Texto(local, 10))
        .onde(QStringLiteral("AESTQ_LOTE"), Texto(lote, 15))
        .sql();
}

QString LeituraLocalUnidade(const QString &unidade, const QString &local)
{
    // Tests that the location exists in the unit, with its owner joined, whether or not it holds
    // any stock.
    return Comando::selecao(QStringLiteral("ALOCA_LOCALIZACAO"), QStringLiteral("GRLALOCA, SUPAEMPR"))
        .onde(QStringLiteral("ALOCA_EMPRESA"), Empresa())
        .onde(QStringLiteral("ALOCA_UNIDADE"), Texto(unidade, 8))
        .onde(QStringLiteral("ALOCA_LOCALIZACAO"), Texto(local, 10))
        .ondeExpressao(JuncaoDonoLocalSQL())
        .sql();
}

QString ListaItensComEstoque(const QString &unidade)
{
    Condicoes estoque;
    estoque.onde(QStringLiteral("AESTQ_EMPRESA"), Empresa())
        .onde(QStringLiteral("AESTQ_UNIDADE"), Texto(unidade, 8))
        .ondeExpressao(QStringLiteral("AESTQ_COD_ITEM = AITCD_COD_ITEM"))
        .ondeExpressao(QStringLiteral("ALOCA_EMPRESA = AESTQ_EMPRESA"))
        .ondeExpressao(QStringLiteral("ALOCA_UNIDADE = AESTQ_UNIDADE"))
        .ondeExpressao(QStringLiteral("ALOCA_LOCALIZACAO = AESTQ_LOCALIZACAO"))
        .ondeExpressao(JuncaoDonoLocalSQL());
    // The correlated EXISTS lists each ENGAITCD item once, and only when at least one balance row
    // of it in the unit has its location joined. No quantity filter applies, so a row holding zero
    // still lists the item.
    return Comando::selecao(QStringLiteral("AITCD_COD_ITEM AS Codigo, AITCD_DESCRICAO AS Nome"), QStringLiteral("ENGAITCD"))
        .ondeExpressao(QStringLiteral("EXISTS (SELECT AESTQ_COD_ITEM FROM ") + TabelasEstoque + QStringLiteral(" WHERE ")
                       + estoque.sql() + QStringLiteral(")"))
        .resto(QStringLiteral("ORDER BY 1"))
        .sql();
}

QString ListaLocaisItem(const QString &unidade, const QString &item)
{
    // DISTINCT collapses the several balance rows (lots) of the item at one location into a single
    // entry.
    return Comando::selecao(QStringLiteral("DISTINCT ALOCA_LOCALIZACAO AS Codigo, ALOCA_DESCRICAO AS Nome"), TabelasEstoque)
        .onde(EstoqueComDono(unidade, item))   // sql-check: safe, its values pass through Texto()
        .resto(QStringLiteral("ORDER BY 1"))
        .sql();
}

QString ListaLotes(const QString &unidade, const QString &item, const QString &local)
{
    // Reads ADMAESTQ alone, without the location and owner joins of the other stock lists. It puts
    // one blank in Nome to fill the pick list's second column.
    return Comando::selecao(QStringLiteral("DISTINCT AESTQ_LOTE AS Codigo, ' ' AS Nome"), QStringLiteral("ADMAESTQ"))
        .onde(QStringLiteral("AESTQ_EMPRESA"), Empresa())
        .onde(QStringLiteral("AESTQ_UNIDADE"), Texto(unidade, 8))
        .onde(QStringLiteral("AESTQ_COD_ITEM"), Texto(item, 16))
        .onde(QStringLiteral("AESTQ_LOCALIZACAO"), Texto(local, 10))
        .resto(QStringLiteral("ORDER BY 1"))
        .sql();
}

QString ListaLocais(const QString &unidade)
{
    // DISTINCT keeps one row per code and description, however many rows the SUPAEMPR join yields.
    return Comando::selecao(QStringLiteral("DISTINCT ALOCA_LOCALIZACAO AS Codigo, ALOCA_DESCRICAO AS Nome"),
                            QStringLiteral("GRLALOCA, SUPAEMPR"))
        .onde(QStringLiteral("ALOCA_EMPRESA"), Empresa())
        .onde(QStringLiteral("ALOCA_UNIDADE"), Texto(unidade, 8))
        .ondeExpressao(JuncaoDonoLocalSQL())
        .resto(QStringLiteral("ORDER BY 1"))
        .sql();
}

QString ListaItens()
{
    // Lists every ENGAITCD item, with no company or unit filter.
    return Comando::selecao(QStringLiteral("AITCD_COD_ITEM AS Codigo, AITCD_DESCRICAO AS Nome"), QStringLiteral("ENGAITCD"))
        .resto(QStringLiteral("ORDER BY 1"))
        .sql();
}

QString LeituraEstoqueLocalizacoes(const QString &unidade, const QString &item)
{
    // Returns one row per balance, sorted by location and then lot. The flag aliases GENERICO,
    // BLOQCONSUMO, BLOQMRP and STATUS are the same as those of LeituraLocaisDono.
    return Comando::selecao(QStringLiteral("ALOCA_LOCALIZACAO AS LOCALIZACAO, AESTQ_LOTE AS LOTE, "
                                           "AESTQ_DATA_ENTRADA AS DATA, AESTQ_QTD_ESTOQUE AS QTD_ESTOQUE, "
                                           "ALOCA_GENERICO AS GENERICO, ALOCA_BLOQUEADO AS BLOQCONSUMO, "
                                           "ALOCA_BLOQUEIO_MRP AS BLOQMRP, ALOCA_STATUS AS STATUS, "
                                           "ALOCA_DESCRICAO AS DESCRICAO, ALOCA_DESC_STATUS AS DESC_STATUS"),
                            QStringLiteral("GRLALOCA, ADMAESTQ, SUPAEMPR"))
        .onde(EstoqueComDono(unidade, item))   // sql-check: safe, its values pass through Texto()
        .resto(QStringLiteral("ORDER BY 1, 2"))
        .sql();
}

}   // namespace zq::estoque
