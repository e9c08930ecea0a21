#include "platform/ListasArquivos.h"

#include "platform/Arquivos.h"
#include "platform/Erro.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStorageInfo>

#include <algorithm>

namespace zq {

namespace {

bool antes(const QString &a, const QString &b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

QDir pastaLegivel(const QString &caminho)
{
    const QFileInfo info(caminho);
    if (caminho.isEmpty() || !info.exists() || !info.isDir() || !info.isReadable() || !info.isExecutable())
        throw ErroExecucao(ErroCaminhoNaoEncontrado, QStringLiteral("Path not found: %1").arg(caminho), QStringLiteral("ZQ"));
    return QDir(info.absoluteFilePath());
}

constexpr int PapelCaminho = Qt::UserRole + 1;

}   // namespace

QStringList ArquivosDaPasta(const QString &pasta, const QString &padrao)
{
    QDir dir = pastaLegivel(pasta);
    dir.setFilter(QDir::Files | QDir::Readable);   // names matched without regard to case
    dir.setNameFilters({padrao});
    QStringList out = dir.entryList();
    std::sort(out.begin(), out.end(), antes);
    return out;
}

// ---- volumes

ListaVolumes::ListaVolumes(QWidget *parent) : QComboBox(parent)
{
    atualiza();
    connect(this, &QComboBox::activated, this, [this](int) { emit volumeMudou(volume()); });
}

QString ListaVolumes::raiz(const QString &caminho)
{
    const QStorageInfo info(caminho);
    return info.isValid() ? info.rootPath() : QDir::rootPath();
}

void ListaVolumes::atualiza()
{
    const QString atual = volume();
    QStringList raizes;
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady())
            raizes << v.rootPath();
    raizes.removeDuplicates();
    std::sort(raizes.begin(), raizes.end(), antes);
    const QSignalBlocker bloqueio(this);
    clear();
    addItems(raizes);
    if (!atual.isEmpty())
        setCurrentIndex(findText(atual));
}

QString ListaVolumes::volume() const { return currentText(); }

void ListaVolumes::defineVolume(const QString &caminho)
{
    const QString r = raiz(caminho);
    int i = findText(r);
    if (i < 0) {
        addItem(r);
        i = count() - 1;
    }
    if (i != currentIndex()) {
        setCurrentIndex(i);
        emit volumeMudou(r);
    }
}

// ---- folders

ListaPastas::ListaPastas(QWidget *parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemDoubleClicked, this, &ListaPastas::abreItem);
}

void ListaPastas::definePasta(const QString &caminho)
{
    const QDir dir = pastaLegivel(caminho);
    const QString absoluto = QDir::cleanPath(dir.absolutePath());

    QStringList cadeia;
    for (QDir d(absoluto);;) {
        cadeia.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp())
            break;
    }
    QStringList filhas = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(filhas.begin(), filhas.end(), antes);

    {
        const QSignalBlocker bloqueio(this);
        clear();
        int nivel = 0;
        for (const QString &p : cadeia) {
            const QString nome = nivel == 0 ? p : QFileInfo(p).fileName();
            auto *item = new QListWidgetItem(QString(nivel * 2, QLatin1Char(' ')) + nome, this);
            item->setData(PapelCaminho, p);
            ++nivel;
        }
        setCurrentRow(count() - 1);
        for (const QString &f : filhas) {
            auto *item = new QListWidgetItem(QString(nivel * 2, QLatin1Char(' ')) + f, this);
            item->setData(PapelCaminho, dir.absoluteFilePath(f));
        }
    }
    const bool mudou = absoluto != m_pasta;
    m_pasta = absoluto;
    if (mudou)
        emit pastaMudou(m_pasta);
}

void ListaPastas::abreItem(QListWidgetItem *item)
{
    if (!item)
        return;
    const QString caminho = item->data(PapelCaminho).toString();
    const QString antes = m_pasta;
    try {
        definePasta(caminho);
    } catch (const ErroExecucao &e) {
        emit pastaInacessivel(caminho, e);
        return;
    }
    if (m_pasta == antes)
        emit pastaReaberta(m_pasta);
}

void ListaPastas::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        abreItem(currentItem());
        return;
    }
    QListWidget::keyPressEvent(e);
}

// ---- files

ListaArquivos::ListaArquivos(QWidget *parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemDoubleClicked, this, &ListaArquivos::escolhe);
}

void ListaArquivos::escolhe(QListWidgetItem *item)
{
    if (!item)
        return;
    setCurrentItem(item);
    item->setSelected(true);
    emit arquivoEscolhido(item->text());
}

void ListaArquivos::keyPressEvent(QKeyEvent *e)
{
    const int k = e->key();
    if ((k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space) && !(e->modifiers() & ~Qt::KeypadModifier)) {
        escolhe(currentItem());
        return;
    }
    QListWidget::keyPressEvent(e);
}

void ListaArquivos::definePadrao(const QString &padrao)
{
    m_padrao = padrao;
    if (!m_pasta.isEmpty())
        atualiza();
}

void ListaArquivos::definePasta(const QString &caminho)
{
    const QStringList nomes = ArquivosDaPasta(caminho, m_padrao);
    m_pasta = QDir(caminho).absolutePath();
    const QSignalBlocker bloqueio(this);
    clear();
    addItems(nomes);
}

void ListaArquivos::atualiza()
{
    const QString selecionado = arquivo();
    definePasta(m_pasta);
    if (!selecionado.isEmpty())
        seleciona(selecionado);
}

QStringList ListaArquivos::arquivos() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << item(i)->text();
    return out;
}

QString ListaArquivos::arquivo() const { return currentItem() && currentItem()->isSelected() ? currentItem()->text() : QString(); }

bool ListaArquivos::seleciona(const QString &nome)
{
    for (int i = 0; i < count(); ++i) {
        if (item(i)->text().compare(nome, Qt::CaseInsensitive) == 0) {
            setCurrentRow(i);
            item(i)->setSelected(true);
            return true;
        }
    }
    return false;
}

QString ListaArquivos::caminho() const
{
    const QString nome = arquivo();
    return nome.isEmpty() ? QString() : QDir(m_pasta).filePath(nome);
}

}   // namespace zq
