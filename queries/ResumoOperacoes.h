#pragma once
// "Resumo de Operações": month by month, the shipping orders received (imported) and closed in a
// period of days touching at most 120 calendar months, one row per depositor or per carrier with
// its total and its monthly average, and a bold total row per section. Its period's months, its
// two grouped SELECTs, its grid rows and its report lines, as plain functions that
// frmConZQGer and the tests call without the window.

#include "core/db/Decimal.h"
#include "core/forms/JanelaConsulta.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace zq {

class CacheConsulta;
class FonteRegistros;
class Relatorio;
class TabelaColunas;

namespace resumoOperacoes {

// The period may touch at most this many calendar months.
inline constexpr int MesesMaximos = 120;
inline const QString TextoIntervaloExcede = QStringLiteral("Intervalo de datas excede 120 meses, verifique e corrija");

// A count read under a month outside the period stops the consult (ConsultaInterrompida) with
// this warning; %1 is the month as "MM/YYYY".
inline const QString TextoMesForaDoPeriodo =
    QStringLiteral("Mês %1 fora do período informado, consulta interrompida.");
// A month key "YYYYMM" as "MM/YYYY"; any other text as it is.
QString MesLegivel(const QString &chave);

// The calendar months a period touches, whatever its days: (final year - initial year) x 12 +
// final month - initial month + 1 (0 or less for a period that ends before it starts).
int MesesTocados(const QDate &inicio, const QDate &fim);

// One month column: its key as the SELECT gives it ("YYYYMM") and its title ("Março/2005").
struct MesPeriodo {
    QString chave;
    QString titulo;
};
// The months of a period from the initial date on, by calendar months.
std::vector<MesPeriodo> MesesDoPeriodo(const QDate &inicio, const QDate &fim);
// The months of the snapshot's period (its date fields hold "DDMMYYYY").
std::vector<MesPeriodo> MesesDoPeriodo(const InstantaneoConsulta &i);

// The sections: orders received (by their import time) and orders closed (by their closing time).
inline constexpr int Recebidas = 0;
inline constexpr int Encerradas = 1;
inline const QString RotuloRecebidas = QStringLiteral("Nº DE ORDENS DE EXP. RECEBIDAS");
inline const QString RotuloEncerradas = QStringLiteral("Nº DE ORDENS DE EXP. ENCERRADAS");

// The kinds of grid rows, by the tag each row carries.
namespace tag {
inline const QString Grupo = QStringLiteral("GR");        // a depositor's or carrier's row
inline const QString Total = QStringLiteral("TT");        // a section's total row (bold)
inline const QString Separador = QStringLiteral("SP");    // the empty row between the sections
inline const QString SecaoVazia = QStringLiteral("VZ");   // the empty row of a section without orders
}   // namespace tag

// What the window consults and shows. The SELECT of each section for the snapshot's grouping and
// server kind: the code (PARAM), the month (MESANO) and the count of orders (OERECEBIDAS),
// grouped and ordered by code and month; the sections into the grid, an empty row between them;
// the consult found something when a section wrote its total row; the report prints each row
// with its own margins.
class ConsultaResumoOperacoes : public DefinicaoConsulta
{
public:
    QString principal(const InstantaneoConsulta &i) const override { return secao(i, Recebidas); }
    QStringList secoes(const InstantaneoConsulta &i) const override { return {secao(i, Recebidas), secao(i, Encerradas)}; }
    static QString secao(const InstantaneoConsulta &i, int secao);

    void preparaLeitura(InstantaneoConsulta &i) const override;
    QStringList tabelasLidas() const override;
    void montaGrade(SaidaConsulta &saida, const InstantaneoConsulta &i) const override;
    void preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i, CacheConsulta &cache) const override;
    void preencheSecao(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i, int secao,
                       CacheConsulta &cache) const override;
    bool encontrou(const SaidaConsulta &saida, const InstantaneoConsulta &i) const override;
    // The title row and the code column fixed, the first month of the first section current.
    FimGrade fimGrade(const InstantaneoConsulta &i) const override;

    QString tituloRelatorio(const InstantaneoConsulta &i) const override;
    std::vector<LinhaImpressa> cabecalhoRelatorio(const InstantaneoConsulta &i) const override;
    int linhasCabecalho(const InstantaneoConsulta &i) const override;
    bool imprimeLinha(Relatorio &rel, const LinhaGrade &linha, const InstantaneoConsulta &i) override;

private:
    mutable bool m_encontrou = false;
};

// The grid's columns for the snapshot's period: the code column, a column per month, "Total" and
// "Média"; its kinds of rows by their tags.
TabelaColunas TabelaResumo(const InstantaneoConsulta &i);
// The grid anew: the columns and the title row.
void MontaGradeResumo(SaidaConsulta &saida, const InstantaneoConsulta &i);
// One section's records into the grid: a row per code as its group closes, then the section's
// bold total row; a section without records is one empty row. True when the total row was
// written. A record whose month is none of the period's columns is an error of the consult.
bool PreencheSecaoResumo(SaidaConsulta &saida, FonteRegistros &registros, const InstantaneoConsulta &i, int secao,
                         CacheConsulta &cache);
// The empty row between the sections.
void SeparadorResumo(SaidaConsulta &saida, const InstantaneoConsulta &i, CacheConsulta &cache);

// --- the report --------------------------------------------------------------------------------

inline constexpr int LarguraRotulo = 65;   // the label field of a print line
inline constexpr int LarguraValor = 15;    // each value slot, right-aligned

// A label and its values as print lines: the label in 65 characters, then slots of 15, six to a
// line (a value of 15 or more whole, a blank before it); each further line starts with 65
// blanks; a line left with nothing but blanks is not printed.
QStringList LinhasEmbrulhadas(const QString &rotulo, const QStringList &valores);
// The print lines of a grid row (none for the separator and an empty section's row).
QStringList LinhasRelatorioResumo(const LinhaGrade &linha);
// Prints a grid row with its own margins: its first line needs two lines left on the page, each
// further line and the blank line after the row one.
void ImprimeLinhaResumo(Relatorio &rel, const LinhaGrade &linha);

}   // namespace resumoOperacoes
}   // namespace zq
