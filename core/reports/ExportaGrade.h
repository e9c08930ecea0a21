#pragma once
// The export of a result grid to a text file: one line per grid row, header row included, every
// visible column in order, fixed-width or delimited. Each cell's alignment and place decide its
// justification and whether a blank goes before it; the column's width in twips decides its
// width in the fixed layout. The window that drives it is frmTabExpGrid.

#include <QString>
#include <QStringList>

namespace zq {

class Grade;

// What the export reads of a grid.
class GradeExportavel
{
public:
    virtual ~GradeExportavel() = default;
    virtual int linhas() const = 0;
    virtual int colunas() const = 0;
    virtual QString texto(int linha, int coluna) const = 0;
    // The grid's codes: 0 to 2 left, 3 to 5 centre, 6 to 8 right, 9 general.
    virtual int alinhamento(int linha, int coluna) const = 0;
    // Twips; 0 hides the column.
    virtual int largura(int coluna) const = 0;
};

// A result grid as the export reads it.
class LeituraGrade : public GradeExportavel
{
public:
    explicit LeituraGrade(const Grade &grade) : m_grade(grade) {}
    int linhas() const override;
    int colunas() const override;
    QString texto(int linha, int coluna) const override;
    int alinhamento(int linha, int coluna) const override;
    int largura(int coluna) const override;

private:
    const Grade &m_grade;
};

struct OpcoesExportacao {
    QString delimitador;       // empty: the fixed-width layout
    bool semAcentos = false;   // every cell through TiraAcentos first
};

// How a cell is laid out.
enum class ClasseCelula {
    Esquerda,            // left-justified
    EsquerdaComBranco,   // a blank, then left-justified
    Direita,             // right-justified
};
ClasseCelula ClasseDaCelula(const GradeExportavel &grade, int linha, int coluna);

// The lines of the file: with a delimiter and ".CSV" in the file name, "sep=" and the delimiter
// first; then one line per grid row.
QStringList LinhasExportacao(const GradeExportavel &grade, const OpcoesExportacao &opcoes, const QString &nomeArquivo);

// Writes the lines as a Windows text file (ANSI code page, CR LF after every line), with the
// rights of any file the user saves (PermissoesArquivoUsuario). The file is replaced only once
// everything is written; on a failure an existing file stays as it was and *erro holds the warning
// every failed save shows (ErroArquivo::aviso: "Não foi possível gravar o arquivo <file>: disco
// cheio. Verifique e corrija").
bool GravaArquivoTexto(const QString &caminho, const QStringList &linhas, QString *erro);

}   // namespace zq
