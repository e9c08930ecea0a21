#pragma once
// The three list boxes of the file system that the windows show: the volumes (the mount points
// stand in for drive letters), the folders of a path and the files of a folder that match a
// pattern. Names are matched and sorted without regard to case, as on Windows.

#include "platform/Erro.h"

#include <QComboBox>
#include <QListWidget>
#include <QString>
#include <QStringList>

namespace zq {

// The context of the error box when a volume or a folder of the lists cannot be read; the
// volume or the folder follows.
inline const QString ContextoDispositivo = QStringLiteral("Dispositivo não esta pronto: ");

// The mounted volumes, by their root folders. The current volume is the one holding a path.
class ListaVolumes : public QComboBox
{
    Q_OBJECT
public:
    explicit ListaVolumes(QWidget *parent = nullptr);

    // Reads the mounted volumes again.
    void atualiza();
    // The root folder of the current volume.
    QString volume() const;
    // Makes the volume that holds 'caminho' current (added to the list when missing).
    void defineVolume(const QString &caminho);

    // The root folder of the volume that holds a path.
    static QString raiz(const QString &caminho);

signals:
    // The user or the program chose another volume.
    void volumeMudou(const QString &raiz);
};

// The folders of a path: the path's folders from the root down, the open one last of them, and
// below it its subfolders. A double click (or Enter) on an entry opens that folder; a folder
// that cannot be read is reported by pastaInacessivel and the list stays as it was.
class ListaPastas : public QListWidget
{
    Q_OBJECT
public:
    explicit ListaPastas(QWidget *parent = nullptr);

    // The open folder.
    QString pasta() const { return m_pasta; }
    // Opens a folder. Throws ErroExecucao 76 (path not found) when it does not exist or cannot
    // be read; the list then stays as it was.
    void definePasta(const QString &caminho);

signals:
    void pastaMudou(const QString &caminho);
    // The user opened the folder that was already open (read again, nothing changed).
    void pastaReaberta(const QString &caminho);
    void pastaInacessivel(const QString &caminho, const zq::ErroExecucao &erro);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void abreItem(QListWidgetItem *item);
    QString m_pasta;
};

// The files of a folder whose names match the pattern ("*.INI"), without regard to case,
// sorted by name without regard to case. A double click, Enter or the space bar on a file
// chooses it.
class ListaArquivos : public QListWidget
{
    Q_OBJECT
public:
    explicit ListaArquivos(QWidget *parent = nullptr);

    QString pasta() const { return m_pasta; }
    QString padrao() const { return m_padrao; }
    void definePadrao(const QString &padrao);
    // Shows the files of a folder. Throws ErroExecucao 76 when it cannot be read.
    void definePasta(const QString &caminho);
    // Reads the folder again, keeping the selected name when it is still there.
    void atualiza();

    // The names shown, in order.
    QStringList arquivos() const;
    // The selected name (empty when none).
    QString arquivo() const;
    // Selects a name (compared without regard to case); false when it is not in the list.
    bool seleciona(const QString &nome);
    // The full path of the selected file (empty when none).
    QString caminho() const;

signals:
    // The user chose the file: a double click, Enter or the space bar on it; it is the selected one.
    void arquivoEscolhido(const QString &nome);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void escolhe(QListWidgetItem *item);
    QString m_pasta;
    QString m_padrao = QStringLiteral("*.*");
};

// The files of a folder whose names match a pattern, without regard to case, sorted the same
// way. Throws ErroExecucao 76 when the folder cannot be read.
QStringList ArquivosDaPasta(const QString &pasta, const QString &padrao);

}   // namespace zq
