/*
 * Loads an item's stock by location into a window's grid, keeps four totals, and gives the
 * transfer windows the sorting and row reads that work on that grid. CarregaEstoqueLocalizacoes
 * first shows a default set of totals. It then fills the grid from the location query, one record
 * per row, holding both the shown texts and plain-number hidden keys, and adds each row's quantity
 * to the totals. The totals are shown again only when the fill did not end the program.
 * DefineOrdenacaoEstoqueLocais sorts on those hidden keys, and QuantidadeDaLinha reads them back,
 * so the loader's key formats and these readers must stay in step.
 */
#include "stock/GradeEstoqueLocais.h"

#include "core/db/Conversoes.h"
#include "core/db/Sessao.h"
#include "core/forms/ColunasConsulta.h"
#include "core/forms/Erros.h"
#include "core/forms/Janela.h"
#include "core/forms/PreenchimentoGrade.h"
#include "core/grid/GradeCelulas.h"
#include "stock/ConsultasEstoque.h"
#include "stock/GradesEstoque.h"
#include "stock/Localizacoes.h"

#include <QLabel>
#include <QWidget>

namespace zq::estoque {

namespace {

// Shown quantities are grouped by thousands with no decimals.
const QString FormatoQuantidadeGrade = QStringLiteral("##,###,##0");
// Keys have no grouping, so they sort as numbers and Decimal::lePonto can parse them back.
const QString FormatoChave = QStringLiteral("#######0");
const QString FormatoTotal = QStringLiteral("#,###,##0");

// The record's names of a location's values.
namespace valorLocal {
const QString Localizacao = QStringLiteral("LOCALIZACAO");
const QString Lote = QStringLiteral("LOTE");
const QString Entrada = QStringLiteral("ENTRADA");
const QString Quantidade = QStringLiteral("QUANTIDADE");
const QString Volumes = QStringLiteral("VOLUMES");
const QString Fracao = QStringLiteral("FRACAO");
const QString Uso = QStringLiteral("USO");
const QString Consumo = QStringLiteral("CONSUMO");
const QString Ativa = QStringLiteral("ATIVA");
const QString Depositante = QStringLiteral("DEPOSITANTE");
const QString Descricao = QStringLiteral("DESCRICAO");
const QString ChaveEntrada = QStringLiteral("#ENTRADA");
const QString ChaveQuantidade = QStringLiteral("#QUANTIDADE");
const QString ChaveVolumes = QStringLiteral("#VOLUMES");
const QString ChaveFracao = QStringLiteral("#FRACAO");
}   // namespace valorLocal

// The grid's columns in the order of `coluna`; the hidden keys of the date, quantity, packages
// and fraction follow them in that order. Text columns sort on their text, descending first;
// the others on their keys, ascending first.
TabelaColunas montaEstoqueLocais()
{
    namespace v = valorLocal;
    const auto e = Alinhamento::EsquerdaCentro, m = Alinhamento::CentroCentro, d = Alinhamento::DireitaCentro;
    const auto texto = [](const char *titulo, Alinhamento alinhamento, const QString &campo) {
        return ColunaConsulta{.titulos = {QString::fromUtf8(titulo)}, .alinhamento = alinhamento, .campo = campo,
                              .ordem = OrdemTextoExatoDesc, .ordemLigada = OrdemTextoExatoAsc};
    };
    // The captured key name makes the sort read the hidden value instead of the shown text.
    // "DD/MM/YYYY" and grouped numbers do not sort correctly as text, but "YYYYMMDD" and "1234"
    // do.
    const auto chaveada = [](const char *titulo, Alinhamento alinhamento, const QString &campo, const QString &chave) {
        return ColunaConsulta{.titulos = {QString::fromUtf8(titulo)}, .alinhamento = alinhamento, .campo = campo,
                              .chave = [chave](const Registro &r) { return r.texto(chave); },
                              .ordem = OrdemNumericaAsc, .ordemLigada = OrdemNumericaDesc};
    };
    TabelaColunas t;
    // Only the eleven shown columns are declared, in `coluna` order. The width titles below
    // address them by those indices.
    t.coluna(texto("Localização", e, v::Localizacao))
        .coluna(texto("Lote", e, v::Lote))
        .coluna(chaveada("Entrada", m, v::Entrada, v::ChaveEntrada))
        .coluna(chaveada("Quantidade", d, v::Quantidade, v::ChaveQuantidade))
        .coluna(chaveada("Volumes", d, v::Volumes, v::ChaveVolumes))
        .coluna(chaveada("Fração", d, v::Fracao, v::ChaveFracao))
        .coluna(texto("Uso", m, v::Uso))
        .coluna(texto("Consumo", m, v::Consumo))
        .coluna(texto("Ativa", m, v::Ativa))
        .coluna(texto("Depositante", e, v::Depositante))
        .coluna(texto("Descrição", e, v::Descricao));
    // The columns never narrower than the texts their cells may hold.
    t.titulo(0, coluna::Entrada, m, QStringLiteral("Entrada"), QStringLiteral("99/99/9999"))
        .titulo(0, coluna::Uso, m, QStringLiteral("Uso"), QStringLiteral("Indefinido"))
        .titulo(0, coluna::Consumo, m, QStringLiteral("Consumo"), QStringLiteral("Bloqueado"))
        .titulo(0, coluna::Ativa, m, QStringLiteral("Ativa"), QStringLiteral("X"));
    return t;
}

const TabelaColunas &tabelaEstoqueLocais()
{
    // This is built on the first use and shared by the loader and the sort setup, so both see the
    // same columns and keys.
    static const TabelaColunas t = montaEstoqueLocais();
    return t;
}

// Any code other than the three known ones, including an empty one, gives "Indefinido". That is
// why the Uso column is sized to that word.
QString TextoUsoGrade(const QString &generico)
{
    if (generico == local::UsoGenerico)
        return QStringLiteral("Geral");
    if (generico == local::UsoExpedicao)
        return QStringLiteral("Expedição");
    if (generico == local::UsoProducao)
        return QStringLiteral("Produção");
    return QStringLiteral("Indefinido");
}

}   // namespace

// With a package of 10: a quantity of 7 gives 0 packages and 7 left over, 10 gives 1 and 0, and 25
// gives 2 (the integer quotient) and 5 (the remainder).
VolumesFracao CalculaVolumes(const Decimal &quantidade, const Decimal &embalagem)
{
    if (quantidade < embalagem)
        return {Decimal(0), quantidade};
    if (quantidade == embalagem)
        return {Decimal(1), Decimal(0)};
    return {quantidade.divisaoInteira(embalagem), RestoDivisao(quantidade, embalagem)};
}

// All four label pointers must be set, because each one is used without a null check.
void RotulosTotais::mostra(const TotaisEstoque &t) const
{
    estoque->setText(t.estoque.formata(FormatoTotal));
    inativo->setText(t.inativo.formata(FormatoTotal));
    bloqueado->setText(t.bloqueado.formata(FormatoTotal));
    expedicao->setText(t.expedicao.formata(FormatoTotal));
}

// The same holds here: all four labels are dereferenced.
void RotulosTotais::limpa() const
{
    estoque->clear();
    inativo->clear();
    bloqueado->clear();
    expedicao->clear();
}

bool CarregaEstoqueLocalizacoes(QWidget &janela, int grade, const QString &unidade, const QString &item,
                                const Decimal &embalagem, const RotulosTotais &totais)
{
    Ampulheta ampulheta;
    TotaisEstoque t;
    // Showing default totals first means the labels never keep a previous item's values while this
    // item loads or after it fails.
    totais.mostra(t);
    Grade *g = nullptr;
    FimGrade fim;
    fim.textoCapacidade = TextoCapacidadeParcial;
    fim.linhaVazia = FimGrade::LinhaVazia::AposPreenchimento;
    fim.fixa = fim.mostra = true;
    const bool segue = PreencheGrade(g, [&] {
        g = &GradeDaJanela(janela, grade);
        g->setVisible(false);
        g->setFixedCols(0);
        const TabelaColunas &tabela = tabelaEstoqueLocais();
        g->setCols(tabela.colunas());
        ZeraColunasForm(grade, janela, tabela.colunas());
        g->setRows(1);
        g->setFixedRows(1);
        SaidaConsulta saida(g, janela.font(), MedidaCelulas::ComoEscrita);
        tabela.escreveTitulos(saida);
        // The title cell of every column from visiveis() onward is blanked, so the hidden key
        // columns carry no title text.
        for (int c = tabela.visiveis(); c < tabela.colunas(); ++c)
            g->setTextMatrix(0, c, QString());

        dao::Recordset rs = sessao().banco().openRecordset(LeituraEstoqueLocalizacoes(unidade, item));
        for (; !rs.eof(); rs.moveNext()) {
            const QString data = rs.text(QStringLiteral("DATA"));
            // Unlike the stock card, the quantity is not rounded here. The shown text and the key
            // both come from this same value.
            const Decimal quantidade = Decimal::deValor(rs.value(QStringLiteral("QTD_ESTOQUE")));
            const QString generico = rs.text(QStringLiteral("GENERICO"));
            // A location counts as blocked when either its consumption flag or its MRP flag is
            // "S".
            const bool bloqueado = rs.text(QStringLiteral("BLOQCONSUMO")) == QLatin1String("S")
                                   || rs.text(QStringLiteral("BLOQMRP")) == QLatin1String("S");
            const bool ativa = rs.text(QStringLiteral("STATUS")) == local::Ativa;
            const VolumesFracao vf = CalculaVolumes(quantidade, embalagem);

            // A full grid stops at the new row, with the rows loaded so far.
            namespace v = valorLocal;
            RegistrosEmMemoria registro({{{v::Localizacao, rs.text(QStringLiteral("LOCALIZACAO"))},
                                          {v::Lote, rs.text(QStringLiteral("LOTE"))},
                                          {v::Entrada, TextoData(data)},
                                          {v::Quantidade, quantidade.formata(FormatoQuantidadeGrade)},
                                          {v::Volumes, vf.volumes.formata(FormatoQuantidadeGrade)},
                                          {v::Fracao, vf.fracao.formata(FormatoQuantidadeGrade)},
                                          {v::Uso, TextoUsoGrade(generico)},
                                          {v::Consumo, bloqueado ? QStringLiteral("Bloqueado") : QString()},
                                          {v::Ativa, ativa ? QStringLiteral("S") : QStringLiteral("N")},
                                          {v::Depositante, SemBrancosFinais(rs.text(QStringLiteral("DESC_STATUS")))},
                                          {v::Descricao, SemBrancosFinais(rs.text(QStringLiteral("DESCRICAO")))},
                                          {v::ChaveEntrada, data},
                                          {v::ChaveQuantidade, quantidade.formata(FormatoChave)},
                                          {v::ChaveVolumes, vf.volumes.formata(FormatoChave)},
                                          {v::ChaveFracao, vf.fracao.formata(FormatoChave)}}});
            tabela.linha(saida, registro);

            // The totals are added only after linha, so a row that a full grid refused is never
            // counted. The totals overlap: an inactive, blocked location holding 50 adds 50 to
            // estoque, inativo and bloqueado.
            t.estoque += quantidade;
            if (!ativa)
                t.inativo += quantidade;
            if (bloqueado)
                t.bloqueado += quantidade;
            if (generico == local::UsoExpedicao)
                t.expedicao += quantidade;
        }
    }, fim);
    // When the program ended, the labels keep the default totals shown at the start.
    if (!segue)
        return false;
    totais.mostra(t);
    return true;
}

// The order matters: first the shared direction flag is set, then any earlier sort is cleared, and
// only then does the table install its per-column rules.
void DefineOrdenacaoEstoqueLocais(Grade &grade, DirecaoOrdenacao *direcao)
{
    grade.setDirecaoOrdenacao(direcao);
    grade.limpaOrdenacao();
    tabelaEstoqueLocais().defineOrdenacao(grade);
}

Decimal QuantidadeDaLinha(const Grade &grade, int linha)
{
    // The parsed text is the plain key in column 12. An empty or unparsable cell, such as the
    // filler row's, gives 0.
    return Decimal::lePonto(grade.textMatrix(linha, coluna::ChaveQuantidade).trimmed()).value_or(Decimal(0));
}

bool LinhaSemEstoque(const Grade &grade, int linha)
{
    // A data row always has an Entrada text, because TextoData of an empty date still gives "//".
    // So only the filler row of an item without stock is blank here.
    return grade.textMatrix(linha, coluna::Entrada).trimmed().isEmpty();
}

}   // namespace zq::estoque
