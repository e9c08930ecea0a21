#include "stock/GradeEstoqueLocais.h"

#include "core/db/Conversoes.h"
#include "core/db/Sessao.h"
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

const QString FormatoQuantidadeGrade = QStringLiteral("##,###,##0");
const QString FormatoChave = QStringLiteral("#######0");
const QString FormatoTotal = QStringLiteral("#,###,##0");

const Titulo TitulosGrade[] = {
    {"Localização", Alinhamento::EsquerdaCentro}, {"Lote", Alinhamento::EsquerdaCentro},
    {"Entrada", Alinhamento::CentroCentro}, {"Quantidade", Alinhamento::DireitaCentro},
    {"Volumes", Alinhamento::DireitaCentro}, {"Fração", Alinhamento::DireitaCentro},
    {"Uso", Alinhamento::CentroCentro}, {"Consumo", Alinhamento::CentroCentro},
    {"Ativa", Alinhamento::CentroCentro}, {"Depositante", Alinhamento::EsquerdaCentro},
    {"Descrição", Alinhamento::EsquerdaCentro},
};
constexpr int ColunasVisiveis = int(std::size(TitulosGrade));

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

VolumesFracao CalculaVolumes(const Decimal &quantidade, const Decimal &embalagem)
{
    if (quantidade < embalagem)
        return {Decimal(0), quantidade};
    if (quantidade == embalagem)
        return {Decimal(1), Decimal(0)};
    return {quantidade.divisaoInteira(embalagem), RestoDivisao(quantidade, embalagem)};
}

void RotulosTotais::mostra(const TotaisEstoque &t) const
{
    estoque->setText(t.estoque.formata(FormatoTotal));
    inativo->setText(t.inativo.formata(FormatoTotal));
    bloqueado->setText(t.bloqueado.formata(FormatoTotal));
    expedicao->setText(t.expedicao.formata(FormatoTotal));
}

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
        g->setCols(ColunasEstoqueLocais);
        ZeraColunasForm(grade, janela, ColunasEstoqueLocais);
        g->setRows(1);
        g->setFixedRows(1);
        for (int c = 0; c < ColunasVisiveis; ++c) {
            const QString titulo = QString::fromUtf8(TitulosGrade[c].texto);
            AjustaCelulaForm(grade, janela, 0, c, TitulosGrade[c].alinhamento, titulo);
            g->setText(titulo);
        }
        for (int c = coluna::ChaveEntrada; c < ColunasEstoqueLocais; ++c)
            g->setTextMatrix(0, c, QString());
        Alarga(*g, janela, coluna::Entrada, QStringLiteral("99/99/9999"));
        Alarga(*g, janela, coluna::Uso, QStringLiteral("Indefinido"));
        Alarga(*g, janela, coluna::Consumo, QStringLiteral("Bloqueado"));
        Alarga(*g, janela, coluna::Ativa, QStringLiteral("X"));

        dao::Recordset rs = sessao().banco().openRecordset(LeituraEstoqueLocalizacoes(unidade, item));
        int linha = 0;
        for (; !rs.eof(); rs.moveNext()) {
            const QString data = rs.text(QStringLiteral("DATA"));
            const Decimal quantidade = Decimal::deValor(rs.value(QStringLiteral("QTD_ESTOQUE")));
            const QString generico = rs.text(QStringLiteral("GENERICO"));
            const bool bloqueado = rs.text(QStringLiteral("BLOQCONSUMO")) == QLatin1String("S")
                                   || rs.text(QStringLiteral("BLOQMRP")) == QLatin1String("S");
            const bool ativa = rs.text(QStringLiteral("STATUS")) == local::Ativa;
            const VolumesFracao vf = CalculaVolumes(quantidade, embalagem);

            g->setRows(linha + 2);   // a full grid stops here, with the rows loaded so far
            ++linha;
            const auto celula = [&](int c, Alinhamento alinhamento, const QString &texto) {
                AjustaCelulaForm(grade, janela, linha, c, alinhamento, texto);
                g->setText(texto);
            };
            celula(coluna::Localizacao, Alinhamento::EsquerdaCentro, rs.text(QStringLiteral("LOCALIZACAO")));
            celula(coluna::Lote, Alinhamento::EsquerdaCentro, rs.text(QStringLiteral("LOTE")));
            celula(coluna::Entrada, Alinhamento::CentroCentro, TextoData(data));
            celula(coluna::Quantidade, Alinhamento::DireitaCentro, quantidade.formata(FormatoQuantidadeGrade));
            celula(coluna::Volumes, Alinhamento::DireitaCentro, vf.volumes.formata(FormatoQuantidadeGrade));
            celula(coluna::Fracao, Alinhamento::DireitaCentro, vf.fracao.formata(FormatoQuantidadeGrade));
            celula(coluna::Uso, Alinhamento::CentroCentro, TextoUsoGrade(generico));
            celula(coluna::Consumo, Alinhamento::CentroCentro, bloqueado ? QStringLiteral("Bloqueado") : QString());
            celula(coluna::Ativa, Alinhamento::CentroCentro, ativa ? QStringLiteral("S") : QStringLiteral("N"));
            celula(coluna::Depositante, Alinhamento::EsquerdaCentro, SemBrancosFinais(rs.text(QStringLiteral("DESC_STATUS"))));
            celula(coluna::Descricao, Alinhamento::EsquerdaCentro, SemBrancosFinais(rs.text(QStringLiteral("DESCRICAO"))));
            g->setTextMatrix(linha, coluna::ChaveEntrada, data);
            g->setTextMatrix(linha, coluna::ChaveQuantidade, quantidade.formata(FormatoChave));
            g->setTextMatrix(linha, coluna::ChaveVolumes, vf.volumes.formata(FormatoChave));
            g->setTextMatrix(linha, coluna::ChaveFracao, vf.fracao.formata(FormatoChave));

            t.estoque += quantidade;
            if (!ativa)
                t.inativo += quantidade;
            if (bloqueado)
                t.bloqueado += quantidade;
            if (generico == local::UsoExpedicao)
                t.expedicao += quantidade;
        }
    }, fim);
    if (!segue)
        return false;
    totais.mostra(t);
    return true;
}

void DefineOrdenacaoEstoqueLocais(Grade &grade, DirecaoOrdenacao *direcao)
{
    grade.setDirecaoOrdenacao(direcao);
    grade.limpaOrdenacao();
    for (int c : {coluna::Localizacao, coluna::Lote, coluna::Uso, coluna::Consumo, coluna::Ativa, coluna::Depositante,
                  coluna::Descricao})
        grade.defineOrdenacao(c, OrdemTextoExatoDesc, OrdemTextoExatoAsc);
    for (int c = coluna::Entrada; c <= coluna::Fracao; ++c)
        grade.defineOrdenacao(c, OrdemNumericaAsc, OrdemNumericaDesc, c + (coluna::ChaveEntrada - coluna::Entrada));
}

Decimal QuantidadeDaLinha(const Grade &grade, int linha)
{
    return Decimal::lePonto(grade.textMatrix(linha, coluna::ChaveQuantidade).trimmed()).value_or(Decimal(0));
}

bool LinhaSemEstoque(const Grade &grade, int linha)
{
    return grade.textMatrix(linha, coluna::Entrada).trimmed().isEmpty();
}

}   // namespace zq::estoque
