// Writes a connection file of the program.
//
//   zqconexao ARQUIVO SERVIDOR SEPARADOR < connect-string
//
// SERVIDOR is the server kind (SQLITE, POSTGRESQL, ORACLE, ...), SEPARADOR the database's
// decimal separator ("." or ","; SQLITE and POSTGRESQL take "." only). The connect string comes on the standard input (its first
// line), so that it never shows in a process list; "ZYMZQ" writes a file that is not
// configured yet. The file is written owner-only and replaced whole.

#include "shell/ArquivoConexao.h"
#include "platform/Arquivos.h"
#include "platform/Erro.h"
#include "platform/Localidade.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    zq::FixaLocalidadeBiblioteca();   // the C library's character set UTF-8, whatever the environment
    const QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    if (args.size() != 3) {
        err << "uso: zqconexao ARQUIVO SERVIDOR SEPARADOR < string-de-conexao\n";
        return 2;
    }
    const QString &arquivo = args[0];
    const QString &servidor = args[1];
    const QString &separador = args[2];
    if (servidor.trimmed().isEmpty()) {
        err << "zqconexao: servidor de dados vazio\n";
        return 2;
    }
    if (separador != QLatin1String(".") && separador != QLatin1String(",")) {
        err << "zqconexao: o separador decimal deve ser \".\" ou \",\"\n";
        return 2;
    }
    if (!zq::SeparadorAceito(servidor, separador)) {
        err << "zqconexao: " << zq::TextoSeparadorPonto << "\n";
        return 2;
    }

    QFile entrada;
    if (!entrada.open(stdin, QIODevice::ReadOnly)) {
        err << "zqconexao: entrada padrão ilegível\n";
        return 2;
    }
    QString conexao = QString::fromUtf8(entrada.readLine());
    while (conexao.endsWith(QLatin1Char('\n')) || conexao.endsWith(QLatin1Char('\r')))
        conexao.chop(1);
    if (conexao.trimmed().isEmpty()) {
        err << "zqconexao: string de conexão vazia na entrada padrão\n";
        return 2;
    }

    zq::ValoresConexao v;
    v.servidor = servidor;
    v.conexao = conexao;
    v.separador = separador;
    v.rotinas = QString();
    try {
        zq::GravaArquivoConexao(arquivo, v);
    } catch (const zq::ErroArquivo &e) {
        // The file and the system's reason in Portuguese ("... disco cheio ..."); the old file stays.
        err << "zqconexao: " << e.aviso() << "\n";
        return 1;
    } catch (const zq::ErroExecucao &e) {
        // The description names the file or the key, never a value.
        err << "zqconexao: " << e.descricao() << "\n";
        return 1;
    }
    return 0;
}
