#pragma once
// "Transferências para Expedição por Produto": what the confirmed, open services moved into the
// shipping area (their stock plans), summed per product, unit and transfer day, each line
// followed by the origin locations and batches it was taken from; grouped by product, or by day
// and then product. Its SELECTs, its grid and its report lines: plain functions, called by
// frmConZQOtp and by the tests without the window.

#include "core/forms/JanelaConsulta.h"
#include "core/forms/PreenchimentoAgrupado.h"

#include <QString>
#include <vector>

namespace zq {

namespace transferencias {

// The band's own controls, as the snapshot names them (the dates, units, "optResumo" and the
// company are the service family's names).
inline const QString ProdutoInicial = QStringLiteral("txtProdutoInicial");
inline const QString ProdutoFinal = QStringLiteral("txtProdutoFinal");
inline constexpr int LarguraProduto = 16;
inline const QString ProdutoFinalPadrao = QStringLiteral("ZZZZZZZZZZZZZZZZ");

// "Agrupado por": 0 "Produto", 1 "Data de Transferência".
inline constexpr int PorProduto = 0;
inline constexpr int PorData = 1;

// The product pick list: the items of the plans of the company's confirmed, open services.
inline const QString TituloListaProdutos = QStringLiteral("Selecione um Código de Item");
QString ListaProdutosTransferidos(const QString &empresa);

// The kinds of grid rows, by their tags.
namespace tag {
inline const QString Data = QStringLiteral("DT");      // a transfer day (grouped by day)
inline const QString Produto = QStringLiteral("PR");   // a product
inline const QString Detalhe = QStringLiteral("DE");   // unit, day, sums and the first origin
inline const QString Origem = QStringLiteral("LO");    // a further origin of the line above
inline const QString Branco = QStringLiteral("BR");    // the empty row before a product
}   // namespace tag

}   // namespace transferencias

// What the window consults and shows: the main SELECT (per product, unit and day) and the origins
// of every line of it, read once per consult, keyed by unit, item and day and ordered by origin
// location within them; the grid of 9 columns under two title rows; the report.
class ConsultaTransferencias : public DefinicaoConsulta
{
public:
    QString principal(const InstantaneoConsulta &i) const override;
    QString origens(const InstantaneoConsulta &i) const;
    void preparaLeitura(InstantaneoConsulta &i) const override;
    QStringList tabelasLidas() const override;
    const TabelaColunas *colunas(const InstantaneoConsulta &i) const override;
    void preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i, CacheConsulta &cache) const override;

    QString tituloRelatorio(const InstantaneoConsulta &) const override
    {
        return QStringLiteral("TRANSFERÊNCIAS PARA EXPEDIÇÃO POR PRODUTO");
    }
    std::vector<LinhaImpressa> cabecalhoRelatorio(const InstantaneoConsulta &i) const override;
    int linhasCabecalho(const InstantaneoConsulta &) const override { return 10; }
};
// The key columns of the origins' side read.
QStringList ChavesOrigensTransferencias();

// The records of the main SELECT with their origins into the grid.
void PreencheTransferencias(SaidaConsulta &saida, FonteRegistros &registros, const LeituraLateral &origens,
                            const InstantaneoConsulta &i, CacheConsulta &cache);

}   // namespace zq
