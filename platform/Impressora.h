#pragma once
// The printer of the program. Reports write on a page of fixed-pitch character cells: text at a
// column of the current line, line ends, rules across the columns and new pages, as the old
// printer object did with its tab positions. The printer keeps the pages of the open document
// and hands the finished document to a back-end: the system printer, a PDF file, a preview, or
// a recorder that tests read as pages of lines and rules.

#include <QFont>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QPrinter;
class QWidget;

namespace zq {

// Orientation codes of the printer.
enum OrientacaoPapel : int { OrientacaoRetrato = 1, OrientacaoPaisagem = 2 };

// The report font: "Courier New", or the metric-compatible "Liberation Mono" where Courier New
// is not installed.
QFont FonteRelatorio(double pontos = 8.0);

// One thing on a page: a line of text whose first character stands in column 1 and whose top is
// `linha` line heights below the top of the printable area, or a rule across all columns at that
// height.
struct ItemPagina {
    bool regua = false;
    double linha = 0.0;
    QString texto;
};

struct PaginaImpressa {
    QList<ItemPagina> itens;
};

// A finished document as a back-end receives it.
struct DocumentoImpressao {
    QFont fonte;
    int colunas = 155;
    int copias = 1;
    int orientacao = OrientacaoPaisagem;
    QList<PaginaImpressa> paginas;
};

// A back-end of the printer.
class DestinoImpressao
{
public:
    virtual ~DestinoImpressao() = default;
    // How many lines of the font's height ("H") the printable height holds, with the fraction.
    virtual double alturaEmLinhas(const QFont &fonte, int orientacao) = 0;
    // Prints, writes or keeps the document. Throws ErroExecucao when it cannot.
    virtual void entrega(const DocumentoImpressao &documento) = 0;
    // Whether a document handed over now has somewhere to go (a file, a preview and the recorder
    // always have).
    virtual bool podeImprimir() const { return true; }
};

// Back-ends that paint on a QPrinter: the page geometry and the drawing are the same for all.
class DestinoPapel : public DestinoImpressao
{
public:
    double alturaEmLinhas(const QFont &fonte, int orientacao) override;
    void entrega(const DocumentoImpressao &documento) override;

protected:
    // Sets the printer's output (printer name, file, format and paper).
    virtual void preparaSaida(QPrinter &impressora) const = 0;
};

// Paints every page of the document on the printer (begins and ends the painter).
// Throws ErroExecucao 482 when the printer cannot be opened.
void DesenhaDocumento(QPrinter &impressora, const DocumentoImpressao &documento);

// The system printer (CUPS) by name; an empty name is the system's default printer.
class DestinoImpressora : public DestinoPapel
{
public:
    explicit DestinoImpressora(QString nomeImpressora = {});
    const QString &nomeImpressora() const { return m_nome; }
    void entrega(const DocumentoImpressao &documento) override;
    // The named printer, or a default printer, is installed.
    bool podeImprimir() const override;

protected:
    void preparaSaida(QPrinter &impressora) const override;

private:
    QString m_nome;
};

// Whether a PDF document is whole: it ends with "%%EOF" and its last "startxref" offset points
// at a cross-reference section inside it (a table or a stream). A document cut short by failed
// writes is not.
bool PdfInteiro(const QByteArray &pdf);

// A PDF file (A4).
class DestinoPdf : public DestinoPapel
{
public:
    explicit DestinoPdf(QString caminho);
    const QString &caminho() const { return m_caminho; }
    // Writes the whole file or none, as GravaArquivo with the user's rights: throws ErroArquivo 75
    // (the file and the reason) when it cannot be written; an old file of that name then stays
    // as it was, and no temporary file is left anywhere.
    void entrega(const DocumentoImpressao &documento) override;

protected:
    void preparaSaida(QPrinter &impressora) const override;

private:
    QString m_caminho;
};

// A print preview on the screen of what would go to a system printer (or, with `paginaPdf`, of
// the PDF file's page); the preview's own print button sends it to a printer, and its "Salvar
// como PDF" writes it to a PDF file when `perguntaArquivoPdf` is given. A preview closed without
// either raises ErroExecucao 32755 (a cancelled print): the job printed nothing.
class DestinoVisualizacao : public DestinoImpressora
{
public:
    explicit DestinoVisualizacao(QString nomeImpressora = {}, bool paginaPdf = false);
    void entrega(const DocumentoImpressao &documento) override;
    bool podeImprimir() const override { return true; }

    // Asks the PDF file's name (the preview is the parent); nullopt when the user gave none.
    std::function<std::optional<QString>(QWidget *pai)> perguntaArquivoPdf;
    // Reports a file that could not be written; the preview stays open.
    std::function<void(const std::exception &erro)> aoErro;

protected:
    void preparaSaida(QPrinter &impressora) const override;

private:
    bool m_paginaPdf;
};

// The recorder: keeps every document it receives. Pages are as tall as it is told.
class GravadorImpressao : public DestinoImpressao
{
public:
    explicit GravadorImpressao(double linhasRetrato = 85, double linhasPaisagem = 60);

    double alturaEmLinhas(const QFont &fonte, int orientacao) override;
    void entrega(const DocumentoImpressao &documento) override;

    void defineLinhas(double linhasRetrato, double linhasPaisagem);

    QList<DocumentoImpressao> documentos;

    // The pages of the last document received, each as its items in order: a text item as its
    // text, a rule as a row of "-" across the columns.
    QList<QStringList> paginas() const;
    // The items of one page of the last document.
    QList<ItemPagina> itens(int pagina) const;

private:
    double m_linhasRetrato;
    double m_linhasPaisagem;
};

// The printer object of the program (one for the whole run).
class Impressora
{
public:
    // Where documents go: the system's default printer until another back-end is set.
    void defineDestino(std::shared_ptr<DestinoImpressao> destino);
    DestinoImpressao &destino();
    // Another back-end for the next document only (a preview); null: the printer's own.
    void defineDestinoDocumento(std::shared_ptr<DestinoImpressao> destino);
    // Throws ErroExecucao 482 when the next document's back-end has nowhere to print (a station
    // without a printer), so that a job can be refused before anything else is done.
    void conferePodeImprimir();

    int copias() const { return m_copias; }
    void defineCopias(int copias);
    int orientacao() const { return m_orientacao; }
    void defineOrientacao(int orientacao);

    // The font and the number of columns of the page; the columns are centred on the printable
    // width.
    void defineFonte(const QFont &fonte);
    const QFont &fonte() const { return m_fonte; }
    void defineColunas(int colunas);
    int colunas() const { return m_colunas; }
    // Whole lines of the height of "H" in the printable height.
    int linhasPorPagina();

    // Current line, in line heights from the top of the printable area.
    double linhaAtual() const { return m_linha; }
    void defineLinha(double linha);

    // Prints the text from column `coluna` (1 is the first) of the current line, without ending
    // the line. Text already there from that column on is overwritten. A line that would run
    // below the printable height first starts a new page.
    void imprime(int coluna, const QString &texto);
    // Ends the current line: the next text goes one line lower.
    void fimLinha();
    // A rule across the columns at the current line; text goes on a tenth of a line lower.
    void regua();
    // Ends the page; the next text starts at the top of a new one.
    void novaPagina();
    // Number of the current page of the document (1 for the first).
    int pagina() const { return m_paginas.isEmpty() ? 1 : int(m_paginas.size()); }

    // Ends the document and hands it to the back-end; a document with nothing on it is dropped.
    // The printer is ready for the next one whatever happens.
    void encerraDocumento();
    // Drops the open document without printing it (the back-ends stay).
    void descartaDocumento();
    bool documentoAberto() const { return !m_paginas.isEmpty(); }

private:
    double alturaEmLinhas();
    void descarregaLinha();
    PaginaImpressa &paginaAtual();

    DestinoImpressao &destinoDocumento();

    std::shared_ptr<DestinoImpressao> m_destino;
    std::shared_ptr<DestinoImpressao> m_destinoDocumento;
    int m_copias = 1;
    int m_orientacao = OrientacaoPaisagem;
    QFont m_fonte = FonteRelatorio();
    int m_colunas = 155;
    double m_linha = 0.0;
    QString m_texto;              // the current line, from column 1
    bool m_textoPendente = false;
    QList<PaginaImpressa> m_paginas;
    double m_altura = -1.0;       // cached page height in lines; < 0 when to be measured
};

Impressora &impressora();

}   // namespace zq
