#pragma once
// The print folder (`DiretorioAnexos`, PARAMZQIMP.LOCALANEXO, read at login): the label template
// "MODETIQT.TXT", the print batch "ZYMZQCOPY.BAT", the label files and the manifest trailer
// "ROMANEIT.TXT" live there. Its files are found without regard to case, as Windows finds them;
// text files are read and written in the Windows code page with lines ended by CR LF.
//
//     const PastaImpressao pasta = PastaImpressao::daSessao();
//     if (!pasta.valida()) ...
//     const QString modelo = pasta.leTexto(QStringLiteral("MODETIQT.TXT"));   // 53 when missing
//     ArquivoTexto saida = pasta.criaNovo(QStringLiteral("ET15031407"), QStringLiteral(".TXT"));
//     saida.escreveLinha(QStringLiteral("..."));
//     saida.fecha();

#include <QByteArray>
#include <QString>

#include <memory>

class QFile;

namespace zq {

// A text file written line by line: each line in the code page, ended by CR LF. Closed when the
// object goes, whatever way the run ends.
class ArquivoTexto
{
public:
    ArquivoTexto(std::unique_ptr<QFile> arquivo, QString caminho);
    ArquivoTexto(ArquivoTexto &&) noexcept;
    ArquivoTexto &operator=(ArquivoTexto &&) noexcept;
    ~ArquivoTexto();

    const QString &caminho() const { return m_caminho; }
    bool aberto() const;
    // Throws ErroArquivo 75 when the line cannot be written.
    void escreveLinha(const QString &linha);
    // Flushes and closes; throws ErroArquivo 75 when the last bytes cannot be written.
    void fecha();
    // Closes and removes the file: a run that failed leaves nothing of it.
    void descarta();

private:
    std::unique_ptr<QFile> m_arquivo;
    QString m_caminho;
};

// The refusal of an action that needs the print folder when it is not one.
inline const QString TextoDiretorioImpressaoInvalido = QStringLiteral("Diretório de impressão inválido. Verifique e corrija");

class PastaImpressao
{
public:
    explicit PastaImpressao(QString pasta);
    // The folder of the login context.
    static PastaImpressao daSessao();

    const QString &pasta() const { return m_pasta; }
    // The folder is named, exists and is a folder.
    bool valida() const;
    // The path of the folder's file of that name, matched without regard to case; empty when the
    // folder holds none.
    QString localiza(const QString &nome) const;
    // The path of a name in the folder, joined with "/", whether or not it exists.
    QString caminho(const QString &nome) const;
    // The text of the folder's file of that name, read from the code page. Throws ErroArquivo 53
    // when the folder holds no such file, 75 when it cannot be read.
    QString leTexto(const QString &nome) const;
    // A new file named base + extensao, created exclusively with the folder's ordinary
    // permissions. When that name is taken, in any letter case (or taken meanwhile by another
    // station), base + "_2" + extensao, then "_3", and so on: no file is ever emptied or
    // overwritten. Throws ErroArquivo 75 when no file can be created.
    ArquivoTexto criaNovo(const QString &base, const QString &extensao) const;

private:
    QString m_pasta;
};

}   // namespace zq
