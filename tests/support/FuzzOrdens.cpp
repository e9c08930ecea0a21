/*
 * Drives the order-import robustness run. arquivoValido builds a well-formed order file from a
 * seeded generator, muta damages it zero to two times, and ExecutaFuzz writes each result into the
 * folder, imports it, and compares the tables and the import's texts before and after. fotografa
 * and semLinhas read the tables. CaixasContadas is installed as the message handler and a counting
 * end-of-program hook is set for the run, and both are cleared before the normal return. Each
 * file's bytes follow from the seed alone, so the same seed yields the same files, and a breach
 * carries its percent-encoded bytes.
 */
#include "FuzzOrdens.h"

#include "ArquivoOrdens.h"
#include "Ordens.h"

#include "core/forms/Encerramento.h"
#include "core/forms/Mensagens.h"
#include "picking/ImportacaoOrdens.h"
#include "platform/RegistrosSequenciais.h"

#include <QDir>
#include <QFile>
#include <random>

namespace zq::test {

namespace {

// Answers Ok to every box the import shows, so no box waits for a user, and counts the boxes in
// caixas.
class CaixasContadas : public Mensagens
{
public:
    Resposta mostra(const Caixa &) override
    {
        ++caixas;
        return Resposta::Ok;
    }
    int caixas = 0;
};

// The state a rejected file must leave untouched: orders, lines, orders still marked 'I', and the
// line quantity and value sums as text. The defaulted == compares all four fields.
struct Foto {
    long ordens = 0, linhas = 0, abertas = 0;
    QString soma;
    bool operator==(const Foto &o) const = default;
};

// Runs two aggregate queries, each read from its single result row. The two sums are joined as
// "quantity/value" so that one string comparison covers both.
Foto fotografa(dao::Database &db)
{
    Foto f;
    dao::Recordset a = db.openRecordset(
        QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN STATUS_OE = 'I' THEN 1 ELSE 0 END) FROM ORDEMEXP"));
    f.ordens = a.value(0).toLongLong();
    f.abertas = a.value(1).toLongLong();
    dao::Recordset b = db.openRecordset(QStringLiteral("SELECT COUNT(*), SUM(QUANTIDADE_OE), SUM(VALOR_LINHA_NFF) FROM ORDEMEXPNF"));
    f.linhas = b.value(0).toLongLong();
    f.soma = b.text(1) + QLatin1Char('/') + b.text(2);
    return f;
}

// Orders without lines: the orders less the orders the lines name (the import writes no line
// without its order). Counted by sets, not row by row.
long semLinhas(dao::Database &db)
{
    const long ordens = db.openRecordset(QStringLiteral("SELECT COUNT(*) FROM ORDEMEXP")).value(0).toLongLong();
    const long comLinhas = db.openRecordset(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT EMPRESA, UNIDADE, TIPO_DEPOSITANTE,"
                                                           " DEPOSITANTE, NUMERO_OE FROM ORDEMEXPNF) X"))
                               .value(0)
                               .toLongLong();
    // For example, 12 orders and 11 distinct order keys among the lines give 1.
    return ordens - comLinhas;
}

// A valid file of one to three invoices of one to four lines.
QByteArray arquivoValido(std::mt19937 &rnd, long &proximaNota)
{
    // Draws 1..ate by remainder. sorteio(3) is 1, 2 or 3, so LF is picked a third of the time and
    // CRLF otherwise.
    auto sorteio = [&](int ate) { return int(rnd() % unsigned(ate)) + 1; };
    ArquivoOrdens a(sorteio(3) == 1 ? ArquivoOrdens::FimLinha::LF : ArquivoOrdens::FimLinha::CRLF);
    const int notas = sorteio(3);
    for (int n = 0; n < notas; ++n) {
        // Invoice numbers are zero-padded to ten digits and never repeat within a run, since
        // proximaNota advances in the caller's variable across files; 1000000 gives "0001000000".
        const QString nota = QString::number(proximaNota++).rightJustified(10, QLatin1Char('0'));
        P1Arquivo p1;
        p1.nota = nota;
        p1.cliente = sorteio(2) == 1 ? QStringLiteral("00100") : QStringLiteral("101");
        // The month is 01..12 and the day 01..28, so every drawn date exists in any month.
        p1.emissao = QStringLiteral("2024%1%2").arg(sorteio(12), 2, 10, QLatin1Char('0')).arg(sorteio(28), 2, 10, QLatin1Char('0'));
        p1.redespacho = sorteio(2) == 1 ? QString() : QStringLiteral("00200");
        a.p1(p1);
        const int linhas = sorteio(4);
        for (int l = 1; l <= linhas; ++l) {
            P2Arquivo p2;
            p2.nota = nota;
            p2.linha = QString::number(l);
            p2.item = QStringLiteral("ITEM%1").arg(sorteio(4));
            p2.aplicacao = QStringLiteral("APL%1").arg(sorteio(99));
            p2.quantidade = ArquivoOrdens::milesimos(sorteio(99999));
            p2.valor = ArquivoOrdens::centesimos(sorteio(999999));
            a.p2(p2);
        }
    }
    // One file in four gets semFimFinal.
    if (sorteio(4) == 1)
        a.semFimFinal();
    return a.bytes();
}

QByteArray muta(QByteArray b, std::mt19937 &rnd)
{
    auto sorteio = [&](int ate) { return int(rnd() % unsigned(ate)) + 1; };
    const int mutacoes = sorteio(3) - 1;   // a third of the files stay valid
    // The loop stops once a truncation has emptied the bytes, because sorteio(0) would take a
    // remainder by zero.
    for (int m = 0; m < mutacoes && !b.isEmpty(); ++m) {
        const int pos = sorteio(int(b.size())) - 1;
        switch (sorteio(9)) {
        case 1: b[pos] = char(rnd() % 256); break;                       // any byte
        case 2: b.insert(pos, ','); break;                               // a comma
        case 3: b.insert(pos, sorteio(2) == 1 ? "\r\n" : "\n"); break;   // a line end
        case 4: {                                                        // a line end removed
            // Removes the first '\n' at or after pos, joining that line with the next; nothing
            // happens when none follows.
            const qsizetype nl = b.indexOf('\n', pos);
            if (nl >= 0)
                b.remove(nl, 1);
            break;
        }
        case 5: b[pos] = sorteio(2) == 1 ? '-' : '+'; break;             // a sign
        case 6: b.truncate(pos); break;                                  // truncated
        case 7: b.append(sorteio(2) == 1 ? "\r\n" : ","); break;         // an extra record end
        case 8: b[pos] = ' '; break;                                     // a blank
        default: {                                                       // a line repeated
            // Repeats the line holding pos, with its '\n'. For "AB\nCD\n" and pos 4, ini is 3 and
            // fim 5, so "CD\n" is inserted at 6. When pos is itself a '\n', ini passes fim and
            // nothing is added, and a last line without '\n' is never repeated.
            const qsizetype ini = b.lastIndexOf('\n', pos) + 1;
            const qsizetype fim = b.indexOf('\n', pos);
            if (fim > ini)
                b.insert(fim + 1, b.mid(ini, fim - ini + 1));
            break;
        }
        }
    }
    return b;
}

}   // namespace

void PreparaCadastrosFuzz(const TestDatabase &tdb, dao::Database &db)
{
    // The depositor, carrier 00200 and items ITEM1..ITEM4 match the codes arquivoValido writes
    // into its records.
    ConstrutorOrdens(db, tdb.serverKind())
        .depositante(QStringLiteral("00012"))
        .parceiro(QStringLiteral("C"), QStringLiteral("00100"))
        .parceiro(QStringLiteral("C"), QStringLiteral("00101"))
        .transportadora(QStringLiteral("00200"))
        .item(QStringLiteral("ITEM1"), QStringLiteral("1.500"))
        .item(QStringLiteral("ITEM2"), QStringLiteral("2.000"))
        .item(QStringLiteral("ITEM3"), QStringLiteral("0.250"))
        .item(QStringLiteral("ITEM4"), QString());
}

ResultadoFuzz ExecutaFuzz(const TestDatabase &tdb, dao::Database &db, const QString &pasta, int arquivos, unsigned semente)
{
    ResultadoFuzz r;
    std::mt19937 rnd(semente);
    // Each seed's invoice numbers start in a block of 100000 of their own; seed 7 starts at
    // 1700000. Runs whose seeds differ modulo 1000 therefore use different numbers on the same
    // database, as long as each run writes fewer than 100000 invoices.
    long proximaNota = 1000000 + long(semente % 1000) * 100000;
    CaixasContadas caixas;
    defineMensagens(&caixas);
    int fins = 0;
    // fins only grows, so once the program has been ended, every later file reports it too.
    defineFimPrograma([&] { ++fins; });
    const PostoEstoque posto(db, QStringLiteral("01"), QStringLiteral("FUZZ"), tdb.serverKind());
    ImportacaoOrdens imp(posto, QStringLiteral("01"), QStringLiteral("00012"));
    QStringList textos;
    // Collects every text the import emits. It is cleared before each file, so its last two
    // entries belong to that file's run.
    imp.saida = [&](const Ocorrencia &o) { textos << o.texto; };

    // Stops after 20 breaches, so a breach that repeats on every file does not flood the result.
    for (int i = 0; i < arquivos && r.quebras.size() < 20; ++i) {
        const QByteArray bytes = muta(arquivoValido(rnd, proximaNota), rnd);
        const QString nome = QStringLiteral("f%1.txt").arg(i);
        {
            QFile f(QDir(pasta).filePath(nome));
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
                r.quebras << QStringLiteral("cannot write ") + nome;
                break;
            }
        }
        // The rows an accepted file must add: one for each record RegistrosSequenciais splits out
        // of the bytes that begins with "P2".
        long p2 = 0;
        for (const QString &reg : RegistrosSequenciais(bytes))
            p2 += reg.startsWith(QLatin1String("P2"));
        const Foto antes = fotografa(db);
        textos.clear();
        const QString base = QStringLiteral("F%1").arg(i);
        // The bytes are percent-encoded with spaces and commas kept, so line ends and control
        // bytes show in the message and the file can be rebuilt from it.
        const QString contexto = QStringLiteral("file %1 (%2): ").arg(nome, QString::fromLatin1(bytes.toPercentEncoding(" ,")));
        try {
            imp.executa(pasta, nome);
        } catch (const std::exception &e) {
            r.quebras << contexto + QStringLiteral("escaped: ") + QString::fromUtf8(e.what());
            // An escaped exception counts as a breach. The file is not counted in arquivos and
            // gets no further checks.
            continue;
        } catch (...) {
            r.quebras << contexto + QStringLiteral("escaped: unknown");
            continue;
        }
        ++r.arquivos;
        const Foto depois = fotografa(db);
        // The run must leave exactly one of F<i>.OKK and F<i>.ERR in the folder.
        const bool okk = QFile::exists(QDir(pasta).filePath(base + QStringLiteral(".OKK")));
        const bool err = QFile::exists(QDir(pasta).filePath(base + QStringLiteral(".ERR")));
        if (okk == err) {
            r.quebras << contexto + QStringLiteral("renamed to neither or both");
            continue;
        }
        if (textos.isEmpty() || textos.last() != QStringLiteral("Opções processadas"))
            r.quebras << contexto + QStringLiteral("the run did not end with its text");
        // The file's own text is the one just before the final "Opções processadas"; it is empty
        // when fewer than two texts came.
        const QString arquivoTexto = textos.size() >= 2 ? textos[textos.size() - 2] : QString();
        // The path as the texts give it, with forward slashes and in upper case: "/tmp/x" and
        // f3.txt give "/TMP/X/F3.TXT".
        const QString caminho = (QDir::fromNativeSeparators(pasta) + QLatin1Char('/') + nome).toUpper();
        if (okk) {
            ++r.aceitos;
            if (depois.linhas - antes.linhas != p2)
                r.quebras << contexto + QStringLiteral("accepted with %1 P2 records, %2 lines written").arg(p2).arg(depois.linhas - antes.linhas);
            // The expected text has no space between the path and "Processado ".
            if (arquivoTexto != QStringLiteral("Arquivo ") + caminho + QStringLiteral("Processado "))
                r.quebras << contexto + QStringLiteral("accepted, text ") + arquivoTexto;
        } else {
            ++r.rejeitados;
            // A rejected file must have written nothing, so every Foto field must be equal.
            if (!(antes == depois))
                r.quebras << contexto + QStringLiteral("rejected but the tables changed");
            if (arquivoTexto != QStringLiteral("Erro no arquivo: ") + caminho + QStringLiteral(" Formato Invalido - Renomeado para .ERR"))
                r.quebras << contexto + QStringLiteral("rejected, text ") + arquivoTexto;
        }
        // These three checks run for accepted and rejected files alike.
        if (depois.abertas != 0)
            r.quebras << contexto + QStringLiteral("orders left with 'I'");
        if (semLinhas(db) != 0)
            r.quebras << contexto + QStringLiteral("an order without lines");
        if (fins != 0)
            r.quebras << contexto + QStringLiteral("the program was ended");
    }
    // Clears both handlers so that nothing reaches caixas or the fins lambda after this frame
    // ends.
    defineFimPrograma({});
    defineMensagens(nullptr);
    return r;
}

}   // namespace zq::test
