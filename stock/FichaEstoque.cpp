/*
 * Builds an item's stock card for the server's current year and fills the window's first grid and
 * the opening-balance label with it. Two SQL texts share one item filter: one sums the journal
 * rows up to the end of the year before, and the other lists the year's rows by date and time.
 * CarregaFichaEstoque clears the label and then, inside PreencheGrade, sets up the grid from a
 * column table that is built once. It reads the opening balance and then adds one row per journal
 * row, each with the balance carried forward.
 */
#include "stock/FichaEstoque.h"

#include "core/db/Comando.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/forms/ColunasConsulta.h"
#include "core/forms/Erros.h"
#include "core/forms/Janela.h"
#include "core/forms/PreenchimentoGrade.h"
#include "core/grid/Grade.h"
#include "core/grid/GradeCelulas.h"
#include "stock/GradesEstoque.h"

#include <QLabel>
#include <QWidget>

namespace zq::estoque {

namespace {

// Three decimals, matching the rounding to 3 that is applied to every quantity and balance before
// it is formatted.
const QString FormatoQuantidadeFicha = QStringLiteral("##,###,##0.000");

// The record's names of a journal row's values.
namespace valorFicha {
const QString Documento = QStringLiteral("DOCUMENTO");
const QString Numero = QStringLiteral("NUMERO");
const QString Localizacao = QStringLiteral("LOCALIZACAO");
const QString Lote = QStringLiteral("LOTE");
const QString Data = QStringLiteral("DATA");
const QString Hora = QStringLiteral("HORA");
const QString Matricula = QStringLiteral("MATRICULA");
const QString Quantidade = QStringLiteral("QUANTIDADE");
const QString Saldo = QStringLiteral("SALDO");
}   // namespace valorFicha

// The card's columns in the order of `ficha`; the date and time columns never narrower than a
// date and a time.
TabelaColunas montaFicha()
{
    namespace v = valorFicha;
    const auto e = Alinhamento::EsquerdaCentro, m = Alinhamento::CentroCentro, d = Alinhamento::DireitaCentro;
    const auto coluna = [](const char *titulo, Alinhamento alinhamento, const QString &campo) {
        return ColunaConsulta{.titulos = {QString::fromUtf8(titulo)}, .alinhamento = alinhamento, .campo = campo};
    };
    TabelaColunas t;
    // The order here must match the `ficha` indices, because the width titles below address their
    // columns by those numbers. Each column's campo names the record value that fills its cells.
    t.coluna(coluna("Doc.", e, v::Documento))
        .coluna(coluna("Número", e, v::Numero))
        .coluna(coluna("Localização", e, v::Localizacao))
        .coluna(coluna("Lote", e, v::Lote))
        .coluna(coluna("Data", m, v::Data))
        .coluna(coluna("Hora", m, v::Hora))
        .coluna(coluna("Matr.", e, v::Matricula))
        .coluna(coluna("Quantidade", d, v::Quantidade))
        .coluna(coluna("Saldo", d, v::Saldo));
    t.titulo(0, ficha::Data, m, QStringLiteral("Data"), QStringLiteral("99/99/9999"))
        .titulo(0, ficha::Hora, m, QStringLiteral("Hora"), QStringLiteral("99:99:99"));
    return t;
}

const TabelaColunas &tabelaFicha()
{
    // This is a function-local static, so it is built on the first load and reused by every later
    // load.
    static const TabelaColunas t = montaFicha();
    return t;
}

// Company, unit and item pass through Texto with widths 2, 8 and 16. Both card queries share this
// filter, so they read the same rows.
Condicoes DiarioDoItem(const QString &unidade, const QString &item)
{
    Condicoes c;
    c.onde(QStringLiteral("ATRNS_EMPRESA"), Texto(sessao().EmpresaLogada, 2))
        .onde(QStringLiteral("ATRNS_UNIDADE"), Texto(unidade, 8))
        .onde(QStringLiteral("ATRNS_COD_ITEM"), Texto(item, 16));
    return c;
}

// Zero-pads the year to four digits (987 gives "0987"), so that year + "MMDD" forms an
// eight-character date text that compares correctly as text.
QString Ano(int ano) { return QStringLiteral("%1").arg(ano, 4, 10, QLatin1Char('0')); }

// "HHNNSS..." as "HH:MM:SS".
QString TextoHora(const QString &hora)
{
    // "123456" gives "12:34:56"; a shorter text gives shorter pieces rather than failing.
    return hora.mid(0, 2) + QLatin1Char(':') + hora.mid(2, 2) + QLatin1Char(':') + hora.mid(4, 2);
}

}   // namespace

// For ano 5 the bound is "00041231" with <=, so the last day of the previous year is included and
// the year's own rows are left out. These are exactly the rows LeituraFichaAno starts after.
QString LeituraSaldoInicialFicha(const QString &unidade, const QString &item, int ano)
{
    return Comando::selecao(QStringLiteral("SUM(ATRNS_QTD_ESTOQUE) AS SALDO"), QStringLiteral("ADMATRNS"))
        .onde(DiarioDoItem(unidade, item))
        .onde(QStringLiteral("ATRNS_DATA"), Op::MenorIgual, Texto(Ano(ano - 1) + QStringLiteral("1231"), 8))
        .sql();
}

// There is only a lower bound, so any row dated after the year is listed too. ORDER BY 5, 6 refers
// to DATA and HORA by their position in the select list.
QString LeituraFichaAno(const QString &unidade, const QString &item, int ano)
{
    return Comando::selecao(QStringLiteral("ATRNS_DOCUMENTO AS DOCUMENTO, ATRNS_NUM_DOCUM AS NUMERO, "
                                           "ATRNS_LOCALIZACAO AS LOCALIZACAO, ATRNS_LOTE AS LOTE, ATRNS_DATA AS DATA, "
                                           "ATRNS_HORA AS HORA, ATRNS_MATRICULA AS MATRICULA, "
                                           "ATRNS_QTD_ESTOQUE AS QTD_ESTOQUE"),
                            QStringLiteral("ADMATRNS"))
        .onde(DiarioDoItem(unidade, item))   // sql-check: safe, its values pass through Texto()
        .onde(QStringLiteral("ATRNS_DATA"), Op::MaiorIgual, Texto(Ano(ano) + QStringLiteral("0101"), 8))
        .resto(QStringLiteral("ORDER BY 5, 6"))
        .sql();
}

// The label is cleared before the fill, so an error part-way through leaves it empty instead of
// showing another item's balance.
bool CarregaFichaEstoque(QWidget &janela, QLabel *saldoInicial, const QString &unidade, const QString &item)
{
    Ampulheta ampulheta;
    saldoInicial->clear();
    // This stays null until the lambda takes the grid. PreencheGrade receives the pointer by
    // reference, so it sees the grid once the lambda has set it.
    Grade *g = nullptr;
    FimGrade fim;
    fim.textoCapacidade = TextoCapacidadeConsulta;
    fim.linhaVazia = FimGrade::LinhaVazia::AposPreenchimento;
    fim.fixa = fim.mostra = true;
    return PreencheGrade(g, [&] {
        g = &GradeDaJanela(janela, 1);
        g->setVisible(false);
        g->setFixedCols(0);
        const TabelaColunas &tabela = tabelaFicha();
        g->setCols(tabela.colunas());
        ZeraColunasForm(1, janela, tabela.colunas());
        g->setRows(1);
        g->setFixedRows(1);
        SaidaConsulta saida(g, janela.font(), MedidaCelulas::ComoEscrita);
        tabela.escreveTitulos(saida);

        // One year, read from the server clock, drives both queries, so the opening balance ends
        // exactly where the listed rows begin.
        const int ano = DataHoraServidor().date().year();
        dao::Database &banco = sessao().banco();
        Decimal saldo;
        {
            // The block ends this recordset before the year's rows are opened on the same
            // database.
            const dao::Recordset rs = banco.openRecordset(LeituraSaldoInicialFicha(unidade, item, ano));
            if (!rs.eof())
                saldo = Decimal::deValor(rs.value(QStringLiteral("SALDO"))).arredondado(3);
        }
        saldoInicial->setText(saldo.formata(FormatoQuantidadeFicha));

        dao::Recordset rs = banco.openRecordset(LeituraFichaAno(unidade, item, ano));
        for (; !rs.eof(); rs.moveNext()) {
            // Each quantity is rounded before it is added, so every shown balance is the opening
            // balance plus the shown quantities. For example, 10.000 plus 2.500 plus -1.250 shows
            // 11.250.
            const Decimal quantidade = Decimal::deValor(rs.value(QStringLiteral("QTD_ESTOQUE"))).arredondado(3);
            saldo += quantidade;
            // A full grid stops at the new row, with the rows loaded so far.
            namespace v = valorFicha;
            // The keys are the valorFicha names that the columns' campo fields look up. Date and
            // time are reformatted here, while the stored texts stay as YYYYMMDD and HHNNSS.
            RegistrosEmMemoria registro({{{v::Documento, rs.text(QStringLiteral("DOCUMENTO"))},
                                          {v::Numero, rs.text(QStringLiteral("NUMERO"))},
                                          {v::Localizacao, rs.text(QStringLiteral("LOCALIZACAO"))},
                                          {v::Lote, rs.text(QStringLiteral("LOTE"))},
                                          {v::Data, TextoData(rs.text(QStringLiteral("DATA")))},
                                          {v::Hora, TextoHora(rs.text(QStringLiteral("HORA")))},
                                          {v::Matricula, rs.text(QStringLiteral("MATRICULA"))},
                                          {v::Quantidade, quantidade.formata(FormatoQuantidadeFicha)},
                                          {v::Saldo, saldo.formata(FormatoQuantidadeFicha)}}});
            tabela.linha(saida, registro);
        }
    }, fim);
}

}   // namespace zq::estoque
