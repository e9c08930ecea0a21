#include "platform/Impressora.h"

#include "platform/Arquivos.h"
#include "platform/Erro.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QToolBar>
#include <QAction>
#include <QPrinter>
#include <QPrinterInfo>

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

namespace zq {

namespace {

constexpr int ErroImpressora = 482;   // the printer could not be used
constexpr double Folga = 1e-9;

QPageLayout::Orientation orientacaoQt(int orientacao)
{
    return orientacao == OrientacaoRetrato ? QPageLayout::Portrait : QPageLayout::Landscape;
}

// Column width, line height and the left edge of the centred columns on a printer.
struct Medidas {
    double coluna = 0;
    double linha = 0;
    double ascendente = 0;
    double esquerda = 0;
    QRectF area;
};

Medidas mede(QPrinter &impressora, const QFont &fonte, int colunas)
{
    QFontMetricsF fm(fonte, &impressora);
    Medidas m;
    m.coluna = fm.horizontalAdvance(QLatin1Char('W'));
    m.linha = fm.lineSpacing();
    m.ascendente = fm.ascent();
    m.area = impressora.pageRect(QPrinter::DevicePixel);
    m.esquerda = (m.area.width() - colunas * m.coluna) / 2.0;
    return m;
}

}   // namespace

QFont FonteRelatorio(double pontos)
{
    static const QString familia = QFontDatabase::families().contains(QStringLiteral("Courier New"))
                                       ? QStringLiteral("Courier New")
                                       : QStringLiteral("Liberation Mono");
    QFont f(familia);
    f.setPointSizeF(pontos);
    f.setBold(false);
    f.setItalic(false);
    f.setFixedPitch(true);
    f.setStyleHint(QFont::Monospace);
    f.setKerning(false);
    return f;
}

// ---------------------------------------------------------------------------------------------
// Paper back-ends

double DestinoPapel::alturaEmLinhas(const QFont &fonte, int orientacao)
{
    QPrinter impressora(QPrinter::HighResolution);
    preparaSaida(impressora);
    if (orientacao == OrientacaoRetrato || orientacao == OrientacaoPaisagem)
        impressora.setPageOrientation(orientacaoQt(orientacao));
    const Medidas m = mede(impressora, fonte, 1);
    return m.linha > 0 ? m.area.height() / m.linha : 0.0;
}

void DestinoPapel::entrega(const DocumentoImpressao &documento)
{
    QPrinter impressora(QPrinter::HighResolution);
    preparaSaida(impressora);
    DesenhaDocumento(impressora, documento);
}

void DesenhaDocumento(QPrinter &impressora, const DocumentoImpressao &documento)
{
    if (documento.orientacao == OrientacaoRetrato || documento.orientacao == OrientacaoPaisagem)
        impressora.setPageOrientation(orientacaoQt(documento.orientacao));
    impressora.setCopyCount(std::max(1, documento.copias));

    QPainter p;
    if (!p.begin(&impressora))
        throw ErroExecucao(ErroImpressora, QStringLiteral("Erro de impressora: não foi possível iniciar a impressão"),
                           QStringLiteral("Impressora"));
    const Medidas m = mede(impressora, documento.fonte, documento.colunas);
    p.setFont(documento.fonte);
    p.setPen(QPen(Qt::black, std::max(1.0, impressora.resolution() / 144.0)));
    const double direita = m.esquerda + documento.colunas * m.coluna;
    for (qsizetype i = 0; i < documento.paginas.size(); ++i) {
        if (i > 0)
            impressora.newPage();
        for (const ItemPagina &item : documento.paginas[i].itens) {
            const double y = item.linha * m.linha;
            if (item.regua)
                p.drawLine(QPointF(m.esquerda, y), QPointF(direita, y));
            else
                p.drawText(QPointF(m.esquerda, y + m.ascendente), item.texto);
        }
    }
    if (!p.end())
        throw ErroExecucao(ErroImpressora, QStringLiteral("Erro de impressora: a impressão não foi concluída"),
                           QStringLiteral("Impressora"));
}

DestinoImpressora::DestinoImpressora(QString nomeImpressora) : m_nome(std::move(nomeImpressora)) {}

void DestinoImpressora::preparaSaida(QPrinter &impressora) const
{
    const QString nome = m_nome.isEmpty() ? QPrinterInfo::defaultPrinterName() : m_nome;
    if (!nome.isEmpty()) {
        impressora.setOutputFormat(QPrinter::NativeFormat);
        impressora.setPrinterName(nome);
    }
    if (impressora.outputFormat() != QPrinter::NativeFormat || !impressora.isValid()) {
        // No printer installed: the page is measured on A4, and nothing can be sent anywhere.
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setPageSize(QPageSize(QPageSize::A4));
    }
}

bool DestinoImpressora::podeImprimir() const
{
    const QString nome = m_nome.isEmpty() ? QPrinterInfo::defaultPrinterName() : m_nome;
    return !nome.isEmpty() && !QPrinterInfo::printerInfo(nome).isNull();
}

void DestinoImpressora::entrega(const DocumentoImpressao &documento)
{
    QPrinter impressora(QPrinter::HighResolution);
    preparaSaida(impressora);
    // A job for a missing printer fails instead of silently becoming a file.
    if (impressora.outputFormat() != QPrinter::NativeFormat)
        throw ErroExecucao(ErroImpressora, QStringLiteral("Nenhuma impressora disponível"),
                           QStringLiteral("Impressora"));
    DesenhaDocumento(impressora, documento);
}

DestinoVisualizacao::DestinoVisualizacao(QString nomeImpressora, bool paginaPdf)
    : DestinoImpressora(std::move(nomeImpressora)), m_paginaPdf(paginaPdf)
{
}

void DestinoVisualizacao::preparaSaida(QPrinter &impressora) const
{
    if (!m_paginaPdf)
        return DestinoImpressora::preparaSaida(impressora);
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setPageSize(QPageSize(QPageSize::A4));
}

void DestinoVisualizacao::entrega(const DocumentoImpressao &documento)
{
    QPrinter impressora(QPrinter::HighResolution);
    preparaSaida(impressora);
    if (documento.orientacao == OrientacaoRetrato || documento.orientacao == OrientacaoPaisagem)
        impressora.setPageOrientation(orientacaoQt(documento.orientacao));
    impressora.setCopyCount(std::max(1, documento.copias));
    QPrintPreviewDialog dialogo(&impressora, QApplication::activeWindow());
    dialogo.setWindowTitle(QStringLiteral("Visualização da impressão"));
    QObject::connect(&dialogo, &QPrintPreviewDialog::paintRequested, &dialogo,
                     [&documento](QPrinter *alvo) {
                         try {
                             DesenhaDocumento(*alvo, documento);
                         } catch (const ErroExecucao &) {
                             // the preview stays empty; nothing may leave through the event loop
                         }
                     });
    bool salvo = false;   // the document went to a PDF file from the preview
    if (perguntaArquivoPdf) {
        if (auto *barra = dialogo.findChild<QToolBar *>()) {
            barra->addSeparator();
            QAction *salvar = barra->addAction(QStringLiteral("Salvar como PDF"));
            salvar->setObjectName(QStringLiteral("actSalvarPdf"));
            salvar->setToolTip(QStringLiteral("Salvar como PDF"));
            QObject::connect(salvar, &QAction::triggered, &dialogo, [this, &dialogo, &documento, &salvo] {
                try {
                    if (const std::optional<QString> arquivo = perguntaArquivoPdf(&dialogo)) {
                        DestinoPdf(*arquivo).entrega(documento);
                        salvo = true;
                    }
                } catch (const std::exception &e) {
                    if (aoErro)
                        aoErro(e);
                }
            });
        }
    }
    // The preview's print button accepts the dialog once the document went to the printer; a
    // preview closed otherwise printed nothing, which the job hears as a cancelled print.
    if (dialogo.exec() != QDialog::Accepted && !salvo)
        throw ErroExecucao(ErroImpressaoCancelada, QStringLiteral("Impressão cancelada"), QStringLiteral("Impressora"));
}

DestinoPdf::DestinoPdf(QString caminho) : m_caminho(std::move(caminho)) {}

namespace {

// A file in memory that the printer writes by a name (its descriptor under /proc/self/fd): the
// printer ignores the file system's write errors, so it writes nowhere a user may look.
class ArquivoMemoria
{
public:
    ArquivoMemoria(const ArquivoMemoria &) = delete;
    ArquivoMemoria &operator=(const ArquivoMemoria &) = delete;
    ArquivoMemoria() : m_fd(::memfd_create("zq-pdf", MFD_CLOEXEC)), m_erro(m_fd < 0 ? errno : 0) {}
    ~ArquivoMemoria()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // The system's error number when it could not be made, else 0.
    int erro() const { return m_erro; }
    QString nome() const { return QStringLiteral("/proc/self/fd/%1").arg(m_fd); }
    // What was written into it; nullopt with the system's error number in 'erro' when unreadable.
    std::optional<QByteArray> conteudo(int &erro) const
    {
        struct stat st {};
        if (::fstat(m_fd, &st) != 0) {
            erro = errno;
            return std::nullopt;
        }
        QByteArray dados(qsizetype(st.st_size), Qt::Uninitialized);
        qsizetype lidos = 0;
        while (lidos < dados.size()) {
            const ssize_t n = ::pread(m_fd, dados.data() + lidos, size_t(dados.size() - lidos), off_t(lidos));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                erro = n < 0 ? errno : EIO;
                return std::nullopt;
            }
            lidos += n;
        }
        return dados;
    }

private:
    int m_fd;
    int m_erro;
};

}   // namespace

bool PdfInteiro(const QByteArray &pdf)
{
    // The end of file marker, perhaps followed by a line end.
    QByteArray fim = pdf.right(32);
    while (fim.endsWith('\n') || fim.endsWith('\r') || fim.endsWith(' '))
        fim.chop(1);
    if (!fim.endsWith("%%EOF"))
        return false;
    // The last startxref's offset names the cross-reference section: a table ("xref") or a
    // stream ("<n> <g> obj") inside the file.
    const qsizetype inicio = pdf.lastIndexOf("startxref");
    if (inicio < 0)
        return false;
    const auto branco = [&pdf](qsizetype k) { return k < pdf.size() && (pdf[k] == ' ' || pdf[k] == '\r' || pdf[k] == '\n'); };
    const auto digito = [&pdf](qsizetype k) { return k < pdf.size() && pdf[k] >= '0' && pdf[k] <= '9'; };
    qsizetype i = inicio + qsizetype(sizeof("startxref") - 1);
    while (branco(i))
        ++i;
    qsizetype j = i;
    while (digito(j))
        ++j;
    bool ok = false;
    const qlonglong deslocamento = j > i && j - i < 19 ? pdf.mid(i, j - i).toLongLong(&ok) : -1;
    if (!ok || deslocamento < 0 || deslocamento >= inicio)
        return false;
    qsizetype k = qsizetype(deslocamento);
    if (pdf.mid(k, 4) == "xref")
        return true;
    // "<number> <generation> obj"
    for (int numero = 0; numero < 2; ++numero) {
        const qsizetype comeco = k;
        while (digito(k))
            ++k;
        if (k == comeco || !branco(k))
            return false;
        while (branco(k))
            ++k;
    }
    return pdf.mid(k, 3) == "obj";
}

void DestinoPdf::entrega(const DocumentoImpressao &documento)
{
    // The printer writes the document into memory; only a whole one goes to the file, through
    // GravaArquivo (a temporary beside the target, every write checked, then renamed over it),
    // so a failed write leaves the old file and no temporary.
    const auto falha = [this](const QString &motivo) {
        return ErroArquivo(ErroAcessoArquivo, QStringLiteral("Path/File access error: %1 (%2)").arg(m_caminho, motivo), m_caminho,
                           motivo);
    };
    const ArquivoMemoria memoria;
    if (memoria.erro() != 0)
        throw falha(MotivoFalhaArquivo(memoria.erro()));
    {
        QPrinter impressora(QPrinter::HighResolution);
        preparaSaida(impressora);
        impressora.setOutputFileName(memoria.nome());   // still a PDF: the format is set
        try {
            DesenhaDocumento(impressora, documento);
        } catch (const ErroExecucao &e) {
            throw falha(e.descricao());
        }
    }
    int erro = 0;
    const std::optional<QByteArray> pdf = memoria.conteudo(erro);
    if (!pdf)
        throw falha(MotivoFalhaArquivo(erro));
    if (!PdfInteiro(*pdf)) {
        // The printer's writes failed: past the size of file the process may write, or otherwise.
        struct rlimit limite {};
        const bool noLimite = ::getrlimit(RLIMIT_FSIZE, &limite) == 0 && limite.rlim_cur != RLIM_INFINITY
                              && rlim_t(pdf->size()) >= limite.rlim_cur;
        throw falha(MotivoFalhaArquivo(noLimite ? EFBIG : EIO));
    }
    GravaArquivo(m_caminho, *pdf, PermissoesArquivoUsuario());
}

void DestinoPdf::preparaSaida(QPrinter &impressora) const
{
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(m_caminho);
    impressora.setPageSize(QPageSize(QPageSize::A4));
    impressora.setCreator(QApplication::applicationName());
}

// ---------------------------------------------------------------------------------------------
// Recorder

GravadorImpressao::GravadorImpressao(double linhasRetrato, double linhasPaisagem)
    : m_linhasRetrato(linhasRetrato), m_linhasPaisagem(linhasPaisagem)
{
}

double GravadorImpressao::alturaEmLinhas(const QFont &, int orientacao)
{
    return orientacao == OrientacaoRetrato ? m_linhasRetrato : m_linhasPaisagem;
}

void GravadorImpressao::entrega(const DocumentoImpressao &documento) { documentos.append(documento); }

void GravadorImpressao::defineLinhas(double linhasRetrato, double linhasPaisagem)
{
    m_linhasRetrato = linhasRetrato;
    m_linhasPaisagem = linhasPaisagem;
}

QList<QStringList> GravadorImpressao::paginas() const
{
    QList<QStringList> out;
    if (documentos.isEmpty())
        return out;
    const DocumentoImpressao &d = documentos.last();
    for (const PaginaImpressa &pg : d.paginas) {
        QStringList linhas;
        for (const ItemPagina &item : pg.itens)
            linhas << (item.regua ? QString(d.colunas, QLatin1Char('-')) : item.texto);
        out << linhas;
    }
    return out;
}

QList<ItemPagina> GravadorImpressao::itens(int pagina) const
{
    if (documentos.isEmpty() || pagina < 0 || pagina >= documentos.last().paginas.size())
        return {};
    return documentos.last().paginas[pagina].itens;
}

// ---------------------------------------------------------------------------------------------
// The printer object

void Impressora::defineDestino(std::shared_ptr<DestinoImpressao> destino)
{
    m_destino = std::move(destino);
    m_altura = -1.0;
}

DestinoImpressao &Impressora::destino()
{
    if (!m_destino)
        m_destino = std::make_shared<DestinoImpressora>();
    return *m_destino;
}

void Impressora::defineDestinoDocumento(std::shared_ptr<DestinoImpressao> destino)
{
    m_destinoDocumento = std::move(destino);
    m_altura = -1.0;
}

DestinoImpressao &Impressora::destinoDocumento()
{
    return m_destinoDocumento ? *m_destinoDocumento : destino();
}

void Impressora::conferePodeImprimir()
{
    if (!destinoDocumento().podeImprimir())
        throw ErroExecucao(ErroImpressora, QStringLiteral("Nenhuma impressora disponível"), QStringLiteral("Impressora"));
}

void Impressora::defineCopias(int copias) { m_copias = std::max(1, copias); }

void Impressora::defineOrientacao(int orientacao)
{
    m_orientacao = orientacao;
    m_altura = -1.0;
}

void Impressora::defineFonte(const QFont &fonte)
{
    if (fonte == m_fonte)
        return;
    m_fonte = fonte;
    m_altura = -1.0;
}

void Impressora::defineColunas(int colunas) { m_colunas = std::max(1, colunas); }

double Impressora::alturaEmLinhas()
{
    if (m_altura < 0)
        m_altura = destinoDocumento().alturaEmLinhas(m_fonte, m_orientacao);
    return m_altura;
}

int Impressora::linhasPorPagina() { return int(std::floor(alturaEmLinhas() + Folga)); }

void Impressora::defineLinha(double linha)
{
    descarregaLinha();
    m_linha = std::max(0.0, linha);
}

PaginaImpressa &Impressora::paginaAtual()
{
    if (m_paginas.isEmpty())
        m_paginas.append(PaginaImpressa{});
    return m_paginas.last();
}

void Impressora::imprime(int coluna, const QString &texto)
{
    coluna = std::max(1, coluna);
    if (!m_textoPendente) {
        // A line below the printable height goes to the top of a new page.
        if (m_linha + 1.0 > alturaEmLinhas() + Folga && !paginaAtual().itens.isEmpty())
            novaPagina();
        paginaAtual();
        m_textoPendente = true;
    }
    if (m_texto.size() < coluna - 1)
        m_texto = m_texto.leftJustified(coluna - 1, QLatin1Char(' '));
    m_texto.replace(coluna - 1, texto.size(), texto);
}

void Impressora::descarregaLinha()
{
    if (!m_textoPendente)
        return;
    QString t = m_texto;
    while (!t.isEmpty() && t.back() == QLatin1Char(' '))
        t.chop(1);
    if (!t.isEmpty())
        paginaAtual().itens.append(ItemPagina{false, m_linha, t});
    m_texto.clear();
    m_textoPendente = false;
}

void Impressora::fimLinha()
{
    descarregaLinha();
    paginaAtual();
    m_linha += 1.0;
}

void Impressora::regua()
{
    descarregaLinha();
    paginaAtual().itens.append(ItemPagina{true, m_linha, {}});
    m_linha += 0.1;
}

void Impressora::novaPagina()
{
    descarregaLinha();
    paginaAtual();
    m_paginas.append(PaginaImpressa{});
    m_linha = 0.0;
}

void Impressora::encerraDocumento()
{
    descarregaLinha();
    QList<PaginaImpressa> paginas;
    paginas.swap(m_paginas);
    m_linha = 0.0;
    // The next document goes to the printer's own back-end again, whatever happens here.
    destino();
    std::shared_ptr<DestinoImpressao> alvo = m_destinoDocumento ? m_destinoDocumento : m_destino;
    m_destinoDocumento.reset();
    m_altura = -1.0;
    while (!paginas.isEmpty() && paginas.last().itens.isEmpty())
        paginas.removeLast();
    if (paginas.isEmpty())
        return;
    DocumentoImpressao d;
    d.fonte = m_fonte;
    d.colunas = m_colunas;
    d.copias = m_copias;
    d.orientacao = m_orientacao;
    d.paginas = std::move(paginas);
    alvo->entrega(d);
}

void Impressora::descartaDocumento()
{
    m_texto.clear();
    m_textoPendente = false;
    m_paginas.clear();
    m_linha = 0.0;
}

Impressora &impressora()
{
    static Impressora unica;
    return unica;
}

}   // namespace zq
