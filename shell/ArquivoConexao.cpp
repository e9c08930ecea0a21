/*
 * Reads and writes the connection files and applies them to the login context. Writing checks the
 * separator against the server kind and each value for line breaks and code page, scrambles every
 * value and joins the four keys into CR LF lines. Reading splits the text into lines, unscrambles
 * each value at its own length and keeps the four known keys. The scrambler swaps between two
 * fixed alphabets, built once on first use, as plain characters repeat.
 */
#include "shell/ArquivoConexao.h"

#include "core/reports/Colunas.h"
#include "core/db/Conversoes.h"
#include "core/forms/Mensagens.h"
#include "core/db/Sessao.h"
#include "platform/Arquivos.h"
#include "platform/Cp1252.h"
#include "platform/Erro.h"

#include <array>

namespace zq {

namespace {

// The base set: blank, letters, digits and signs of plain ASCII, in the program's own order.
const QString &conjuntoBase()
{
    // Ninety-five characters: the blank at position 0, then the 94 that the alphabets permute; a
    // character's position here is its plain index in both directions.
    static const QString base = QStringLiteral(" ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                                               "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~");
    return base;
}

// A substitution alphabet: a permutation of the base set that keeps the blank in place (so a
// scrambled text ends in blanks exactly where the plain one does) and spreads the other
// characters by a step prime to their count.
QString montaAlfabeto(int passo, int deslocamento)
{
    const QString &base = conjuntoBase();
    const QString resto = base.mid(1);
    const int n = int(resto.size());
    QString alfabeto(base.size(), QLatin1Char(' '));
    for (int i = 0; i < n; ++i)
        alfabeto[i + 1] = resto[(i * passo + deslocamento) % n];
    return alfabeto;
}

const QString &alfabeto(int qual)
{
    // Built once on the first call and shared after; 'qual' 0 gives the first alphabet, any other
    // value the second.
    static const QString primeiro = montaAlfabeto(37, 11);
    static const QString segundo = montaAlfabeto(53, 29);
    return qual == 0 ? primeiro : segundo;
}

void confereValor(const QString &chaveTexto, const QString &valor)
{
    // A CR or LF inside a value would split its line on reading, and the file is written in the
    // Windows code page; the error names the key.
    if (valor.contains(QLatin1Char('\r')) || valor.contains(QLatin1Char('\n')) || !cabeEmCp1252(valor))
        throw ErroExecucao(5, QStringLiteral("Invalid procedure call or argument: %1").arg(chaveTexto),
                           QStringLiteral("ZQ"));
}

}   // namespace

QString CodificaConfiguracao(const QString &texto, int tamanho, int modo)
{
    const QString &base = conjuntoBase();
    const QString plano = SemBrancosFinais(texto);
    QString out = plano;
    // In both modes p is the plain character's index in the base set, so the counts and the
    // alphabet switches run the same way when scrambling and unscrambling, and decoding undoes
    // encoding.
    std::array<int, 128> contador{};
    int atual = 0;
    // Example: "AA" in mode 1: each A is at index 1 and maps to alfabeto(0)[1] = resto[11], 'L';
    // the second A brings its count to 2, so the next character uses the second alphabet.
    for (qsizetype i = 0; i < plano.size(); ++i) {
        const QChar c = plano[i];
        qsizetype p;
        if (modo == ModoCodifica) {
            p = base.indexOf(c);
            // A character outside the base set is copied as it is and neither counts nor switches
            // the alphabet.
            if (p < 0)
                continue;
            out[i] = alfabeto(atual)[p];
        } else {
            p = alfabeto(atual).indexOf(c);
            if (p < 0)
                continue;
            out[i] = base[p];
        }
        // A plain character met for the second time switches the alphabet for what follows.
        if (++contador[size_t(p)] == 2) {
            contador[size_t(p)] = 0;
            atual = 1 - atual;
        }
    }
    // Trailing blanks were dropped before the loop; padding to 'tamanho' puts them back. A
    // negative length is taken as zero.
    const int n = tamanho < 0 ? 0 : tamanho;
    return AlinhaEsquerda(out, n);
}

ValoresConexao InterpretaConexao(const QByteArray &conteudo)
{
    ValoresConexao v;
    const QString texto = deCp1252(conteudo);
    for (QString linha : texto.split(QLatin1Char('\n'))) {
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        if (linha.isEmpty())
            continue;
        // Any non-empty line, even one without "=", marks the file as holding lines.
        v.semLinhas = false;
        // The split is at the first "=", so a value may itself hold "=".
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual < 0)
            continue;
        const QString k = linha.left(igual);
        const QString guardado = linha.mid(igual + 1);
        // Each value is unscrambled at its own length, so the trailing blanks stored in the file
        // come back.
        const QString claro = CodificaConfiguracao(guardado, int(guardado.size()), ModoDecodifica);
        // A later line with the same key overwrites the earlier value; keys compare exactly, so
        // other keys are ignored.
        if (k == chave::ServidorDados)
            v.servidor = claro;
        else if (k == chave::StringConexao)
            v.conexao = claro;
        else if (k == chave::SeparadorDecimal)
            v.separador = claro;
        else if (k == chave::RotinasEspecificas)
            v.rotinas = claro;
    }
    return v;
}

bool SeparadorAceito(const QString &servidor, const QString &separador)
{
    const QString k = servidor.trimmed().toUpper();
    if (k == QLatin1String("SQLITE") || k == QLatin1String("POSTGRESQL"))
        return separador.trimmed() != QLatin1String(",");
    return true;
}

QByteArray MontaConexao(const ValoresConexao &valores)
{
    // Checked before any line is built, so a refused pair throws without producing output.
    if (!SeparadorAceito(valores.servidor.value_or(QString()), valores.separador.value_or(QString())))
        throw ErroExecucao(5, QStringLiteral("Invalid procedure call or argument: %1").arg(chave::SeparadorDecimal),
                           QStringLiteral("ZQ"));
    const std::pair<const QString &, QString> linhas[] = {
        {chave::ServidorDados, valores.servidor.value_or(QString())},
        {chave::StringConexao, valores.conexao.value_or(QString())},
        {chave::SeparadorDecimal, valores.separador.value_or(QString())},
        {chave::RotinasEspecificas, valores.rotinas.value_or(QString())},
    };
    QString texto;
    for (const auto &[k, valor] : linhas) {
        confereValor(k, valor);
        texto += k + QLatin1Char('=') + CodificaConfiguracao(valor, int(valor.size()), ModoCodifica)
                 + QStringLiteral("\r\n");
    }
    return paraCp1252(texto);
}

ValoresConexao LeValoresConexao(const QString &caminho) { return InterpretaConexao(LeArquivo(caminho)); }

bool LeArquivoConexao(const QString &caminho)
{
    const ValoresConexao v = LeValoresConexao(caminho);
    if (v.semLinhas) {
        Informa(QStringLiteral("Arquivo inválido"));
        return false;
    }
    Sessao &s = sessao();
    // The Rotinas value is never copied into the session; a key absent from the file leaves the
    // session value as it was.
    if (v.servidor)
        s.ServidorDados = *v.servidor;
    if (v.conexao)
        s.StringConexao = *v.conexao;
    if (v.separador)
        s.SeparadorDecimal = *v.separador;
    return true;
}

void GravaArquivoConexao(const QString &caminho, const ValoresConexao &valores)
{
    GravaArquivo(caminho, MontaConexao(valores));
}

}   // namespace zq
