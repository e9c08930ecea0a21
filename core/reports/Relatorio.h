#pragma once
// Printed reports. Before a job `ConfiguraImpressora` sets the printer from the main window's
// print dialog and asks when its orientation is not the one the report wants; after it
// `EncerraImpressao` sends the document. `Relatorio` is the page frame every report follows:
// "Courier New" 8, 155 columns (110 for the import's occurrence report) centred on the paper,
// a line counter that starts at 9999 so that the first header prints without a page feed, a
// new page with its header whenever the next entry would not fit, and the fixed parts of the
// page header. Each report only says what goes into its header lines and its columns.

#include "core/reports/Colunas.h"
#include "platform/Impressora.h"

#include <QString>

#include <functional>

namespace zq {

// Sets the printer from the print dialog (its printer, copies and orientation) and compares the
// orientation with the one wanted (1 portrait, 2 landscape). True to go on printing; a printer
// in the other orientation asks first, and a Yes prints in the printer's orientation.
bool ConfiguraImpressora(int pOrientacao);
// Ends a job: the print dialog asks for 1 copy again and the document goes to the printer.
void EncerraImpressao();
// The prefix of a report header: "ZQ -", the menu caption up to its first "-", one blank.
QString PrefixoRelatorio(const QString &pLegenda);

// The last line of a job cut short by its window's closing (Relatorio::interrompe).
inline const QString TextoRelatorioInterrompido =
    QStringLiteral("RELATÓRIO FOI INTERROMPIDO PELO USUÁRIO ANTES DO TÉRMINO NORMAL");

// Columns of the fixed parts of the page header (1 is the first column).
struct ModeloCabecalho {
    int colunaPagina = 139;
    QString rotuloPagina = QStringLiteral("PÁGINA :");
    int colunaNumero = 151;   // the page number, "#,###" right-aligned in 5
    int colunaData = 133;
    QString rotuloData = QStringLiteral("DATA :");
    int colunaDataHora = 140;   // "DD/MM/YYYY HH:MM"
};

class Relatorio
{
public:
    static constexpr int ContadorInicial = 9999;
    static constexpr int ColunasPadrao = 155;

    explicit Relatorio(int colunas = ColunasPadrao);
    // A job that did not reach encerra() (an error on the way) is dropped: nothing is printed.
    ~Relatorio();
    Relatorio(const Relatorio &) = delete;
    Relatorio &operator=(const Relatorio &) = delete;

    // The start of a job: the print dialog, then ConfiguraImpressora, then the page. False when
    // the dialog was cancelled or the orientation question answered No: nothing is printed.
    bool abre(int orientacao = OrientacaoPaisagem);
    // The page on the printer as it stands, without dialog or question (the occurrence report).
    void prepara();

    int colunas() const { return m_colunas; }
    int linhasPorPagina() const { return m_linhasPorPagina; }
    int contador() const { return m_contador; }
    void defineContador(int contador) { m_contador = contador; }
    // The page number the header prints: the printer's page unless the report renumbers.
    int pagina() const;
    void definePagina(int numero);

    // The report's page header; it returns the value the line counter continues from.
    void defineCabecalho(std::function<int()> cabecalho) { m_cabecalho = std::move(cabecalho); }
    // Before an entry of `linhas` lines: when the counter plus them reaches the lines per page,
    // a new page begins (not before the first) with the header. True when a header was printed.
    bool quebra(int linhas);
    // A new page (not before the first) with the header, whatever the counter; numbered `numero`
    // when given (a group's pages numbered from 1).
    void iniciaPagina(int numero = 0);

    // Text from a column (1 is the first) of the current line, without ending the line. It never
    // covers a value printed whole past its field earlier on the line (ColunasLinha): it starts
    // one blank after it instead.
    void imprime(int coluna, const QString &texto);
    // Text right-aligned in `largura` characters from a column. A longer text (a number wider
    // than its field) prints whole from the column on, and nothing after it on the line covers it.
    void imprimeDireita(int coluna, int largura, const QString &texto);
    // Ends the line; the line counter grows by one.
    void fimLinha();
    // The text at a column and the line end.
    void linha(int coluna, const QString &texto);
    // An empty line.
    void linhaVazia();
    // A rule across the columns; text goes on a tenth of a line lower.
    void regua();

    // The fixed top of the page header: from one line below the top, a rule, the line with the
    // prefix of the menu caption, the company and the page number, and the line with the title
    // and the local date and time. The report goes on with its selection lines, its column
    // titles and the closing regua().
    void cabecalhoPadrao(const QString &legendaMenu, const QString &titulo, const ModeloCabecalho &modelo = {});

    // The end of the job: the font once more and EncerraImpressao.
    void encerra();
    // The end of a job its window cut short by closing (the program ending on an error): the
    // open line ended, the interruption line at column 1, then encerra().
    void interrompe();

private:
    void preparaPagina();

    int m_colunas;
    int m_linhasPorPagina = 0;
    int m_contador = ContadorInicial;
    int m_deslocamentoPagina = 0;
    bool m_aberto = false;
    ColunasLinha m_colunasLinha;
    std::function<int()> m_cabecalho;
};

}   // namespace zq
