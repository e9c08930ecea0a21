#pragma once
// The occurrence report of the order import: every event of a run as a line under a page header
// of 110 columns, and at the end the totals of the files read. It prints straight on the printer
// as it stands (no print dialog, no orientation question).

#include "core/reports/Relatorio.h"
#include "picking/ImportacaoOrdens.h"

#include <QString>

namespace zq {

// What the page header names.
struct CabecalhoOcorrencias {
    QString legendaMenu;       // the caption of the window's menu entry (the report prefix)
    QString unidade;
    QString depositante;       // the 5-digit code
    QString nomeDepositante;
};

class RelatorioOcorrencias
{
public:
    static constexpr int Colunas = 110;
    static constexpr const char *Titulo = "VALIDAÇÃO DE IMPORTAÇÃO DE ORDENS DE EXPEDIÇÃO";

    explicit RelatorioOcorrencias(CabecalhoOcorrencias cabecalho);

    // The start of a run: the page on the printer as it stands, the counters at zero.
    void prepara();
    // One line of the report (ImprimeOcorrencia) by the import's kinds of events. "Fim" writes
    // the summary and hands the job to the printer; a delivery that fails throws.
    void imprime(const QString &texto, TipoOcorrencia tipo);

    int certos() const { return m_certos; }
    int rejeitados() const { return m_rejeitados; }
    // No event of the import counts into the erroneous files: the summary shows 0.
    int errados() const { return 0; }
    int linhasPorPagina() const { return m_relatorio.linhasPorPagina(); }

private:
    int cabecalho();
    void total(const QString &rotulo, int quantidade);

    CabecalhoOcorrencias m_cabecalho;
    Relatorio m_relatorio{Colunas};
    int m_certos = 0;
    int m_rejeitados = 0;
};

}   // namespace zq
