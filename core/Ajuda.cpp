#include "core/Ajuda.h"

#include "core/MostraErro.h"
#include "core/Pasta.h"
#include "platform/Processos.h"

#include <QDir>
#include <QFileInfo>

namespace zq {

namespace {

// The entry of 'pasta' whose name equals 'nome' ignoring case; empty when there is none.
QString entrada(const QDir &pasta, const QString &nome, QDir::Filters filtro)
{
    const QStringList nomes = pasta.entryList(filtro | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &n : nomes)
        if (n.compare(nome, Qt::CaseInsensitive) == 0)
            return pasta.filePath(n);
    return {};
}

}   // namespace

QString DocumentoAjuda(const QString &codigo)
{
    const QString c = codigo.trimmed();
    if (c.isEmpty())
        return {};
    const QString help = entrada(QDir(PastaPrograma()), QStringLiteral("HELP"), QDir::Dirs | QDir::NoDotAndDotDot);
    if (help.isEmpty())
        return {};
    const QDir pasta(help);
    if (pasta.entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty())
        return {};
    for (const char *ext : {".DOC", ".TXT", ".PDF", ".CHM"}) {
        const QString doc = entrada(pasta, c + QLatin1String(ext), QDir::Files);
        if (!doc.isEmpty())
            return doc;
    }
    return {};
}

void MostraAjuda(const QString &codigo)
{
    const QString doc = DocumentoAjuda(codigo);
    if (doc.isEmpty())
        return;
    if (!AbreDocumento(doc))
        MostraErro(ErroExecucao(53, QStringLiteral("Não foi possível abrir ") + doc, QStringLiteral("MostraAjuda")),
                   QStringLiteral("Erro na Instalação do Aplicativo"));
}

}   // namespace zq
