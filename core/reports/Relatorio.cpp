/*
 * Connects reports to the shared printer and print dialog. abre runs the dialog and the
 * orientation check, then prepara resets the page state. quebra and iniciaPagina turn pages
 * through the report's header callback, while imprime, imprimeDireita and fimLinha place text
 * through a ColunasLinha that is reset at each line end. encerra or interrompe sends the job; a
 * Relatorio destroyed while still open discards it.
 */
#include "core/reports/Relatorio.h"

#include "core/reports/Colunas.h"
#include "core/db/Decimal.h"
#include "core/forms/Mensagens.h"
#include "core/db/Sessao.h"
#include "core/dialogs/TelaOptImp.h"

#include "zq_version.h"

#include <QDateTime>

namespace zq {

bool ConfiguraImpressora(int pOrientacao)
{
    DialogoImpressao &tela = telaOptImp();
    Impressora &imp = impressora();
    imp.defineDestino(tela.destino());
    imp.defineDestinoDocumento(tela.visualizacao());
    imp.defineCopias(tela.copias());
    imp.defineOrientacao(tela.orientacao());

    const int atual = imp.orientacao();
    // A printer orientation that is neither portrait nor landscape is never questioned.
    if (atual == pOrientacao || (atual != OrientacaoRetrato && atual != OrientacaoPaisagem))
        return true;
    const QString texto =
        atual == OrientacaoRetrato
            ? QStringLiteral("A impressora esta configurada para imprimir no modo retrato.\n\r"
                             "No entanto é necessário imprimir este relatorio no modo paisagem.\n\r"
                             "Deseja prosseguir?")
            : QStringLiteral("A impressora esta configurada para imprimir no modo paisagem.\n\r"
                             "No entanto é possível imprimir este relatorio no modo retrato.\n\r"
                             "Deseja prosseguir?");
    if (Pergunta(texto))
        return true;
    imp.defineDestinoDocumento(nullptr);   // nothing printed: no preview waits for the next job
    return false;
}

void EncerraImpressao()
{
    telaOptImp().defineCopias(1);
    impressora().encerraDocumento();
}

QString PrefixoRelatorio(const QString &pLegenda)
{
    // Three characters of the application code, from its fifth.
    const QString modulo = QString::fromUtf8(ZQ_APPLICATION_CODE).mid(4, 3);
    const qsizetype traco = pLegenda.indexOf(QLatin1Char('-'));
    const QString parte = traco < 0 ? QString() : pLegenda.left(traco + 1);
    // For "Cadastro - CEP" this gives the module characters, " -Cadastro -" and a blank; a caption
    // without "-" gives only the module characters and " - ".
    return modulo + QStringLiteral(" -") + parte + QLatin1Char(' ');
}

// ---------------------------------------------------------------------------------------------

Relatorio::Relatorio(int colunas) : m_colunas(colunas) {}

Relatorio::~Relatorio()
{
    // m_aberto is true only between prepara and encerra, so a job that was sent is not discarded
    // here.
    if (m_aberto) {
        impressora().descartaDocumento();
        impressora().defineDestinoDocumento(nullptr);
    }
}

bool Relatorio::abre(int orientacao)
{
    if (!telaOptImp().mostraImpressao())
        return false;
    if (!ConfiguraImpressora(orientacao))
        return false;
    prepara();
    return true;
}

void Relatorio::prepara()
{
    Impressora &imp = impressora();
    imp.descartaDocumento();
    imp.defineColunas(m_colunas);
    preparaPagina();
    imp.defineLinha(0.0);
    m_linhasPorPagina = imp.linhasPorPagina();
    // A counter at ContadorInicial makes the first quebra start a page, and iniciaPagina then
    // skips the page feed.
    m_contador = ContadorInicial;
    m_deslocamentoPagina = 0;
    m_colunasLinha.reinicia();
    m_aberto = true;
}

void Relatorio::preparaPagina()
{
    impressora().defineFonte(FonteRelatorio(8.0));
    impressora().defineColunas(m_colunas);
}

int Relatorio::pagina() const { return impressora().pagina() + m_deslocamentoPagina; }

// Stores the difference from the printer's page, so later pages keep counting from the new number:
// numero 1 on printer page 5 makes printer page 7 print as 3.
void Relatorio::definePagina(int numero) { m_deslocamentoPagina = numero - impressora().pagina(); }

bool Relatorio::quebra(int linhas)
{
    // E.g. counter 60, an entry of 3 lines and 62 lines per page: 63 reaches 62, so a new page
    // starts.
    if (m_contador + linhas < m_linhasPorPagina)
        return false;
    iniciaPagina();
    return true;
}

void Relatorio::iniciaPagina(int numero)
{
    preparaPagina();
    if (m_contador != ContadorInicial)
        impressora().novaPagina();
    if (numero > 0)
        definePagina(numero);
    // Without a header callback the count restarts at 0.
    m_contador = m_cabecalho ? m_cabecalho() : 0;
}

void Relatorio::imprime(int coluna, const QString &texto)
{
    QString t = texto;
    const int onde = m_colunasLinha.coloca(coluna, t);
    impressora().imprime(onde, t);
}

void Relatorio::imprimeDireita(int coluna, int largura, const QString &texto)
{
    QString t = texto;
    const int onde = m_colunasLinha.coloca(coluna, t, largura);
    impressora().imprime(onde, t);
}

void Relatorio::fimLinha()
{
    impressora().fimLinha();
    // Protection of wide values lasts one line only.
    m_colunasLinha.reinicia();
    ++m_contador;
}

void Relatorio::linha(int coluna, const QString &texto)
{
    imprime(coluna, texto);
    fimLinha();
}

void Relatorio::linhaVazia() { fimLinha(); }

void Relatorio::regua() { impressora().regua(); }

void Relatorio::cabecalhoPadrao(const QString &legendaMenu, const QString &titulo, const ModeloCabecalho &modelo)
{
    preparaPagina();
    impressora().defineLinha(1.0);
    regua();
    imprime(1, PrefixoRelatorio(legendaMenu) + sessao().NomeEmpresaLogada);
    imprime(modelo.colunaPagina, modelo.rotuloPagina);
    imprimeDireita(modelo.colunaNumero, 5, Decimal(pagina()).formata(QStringLiteral("#,###")));
    fimLinha();
    imprime(1, titulo);
    imprime(modelo.colunaData, modelo.rotuloData);
    imprime(modelo.colunaDataHora, QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    fimLinha();
}

void Relatorio::encerra()
{
    preparaPagina();
    // Cleared before EncerraImpressao so that the destructor does not discard the document just
    // sent.
    m_aberto = false;
    EncerraImpressao();
}

void Relatorio::interrompe()
{
    // Ends any half-printed line first, so the interruption line starts on a line of its own at
    // column 1.
    fimLinha();
    linha(1, TextoRelatorioInterrompido);
    encerra();
}

}   // namespace zq
