// Every statement of a shipping run failed in turn, on both engines, as a full disk fails it: the
// closing, the volume generation, the manifest's add of several orders ("Seleciona Todos"), the
// label run and the order import. For each N the run starts on a fresh copy of one seeded
// database and its Nth statement fails; on PostgreSQL a write is refused by the server itself (a
// trigger of the test's), so that its transaction is aborted as after a real failure. After it,
// read on a second connection (the run's own would show its uncommitted rows as written): the
// program not ended, no transaction left open, every unit of the run (an order, a file, the label
// file) whole or untouched, no lock row left, the run's result and message telling what was done
// and what was not, and the same run once more completes the work. The closing's roads where
// another station holds a row past the lock time-out, or its release fails twice or meets a lost
// connection, follow.

#include "ArquivoOrdens.h"
#include "Estacoes.h"
#include "Estoque.h"
#include "Expedicao.h"
#include "FalhaInjetada.h"
#include "NumerosExpedicao.h"
#include "ScriptedMessages.h"
#include "ScriptedStarter.h"
#include "TestDb.h"

#include "core/db/Comando.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/forms/Encerramento.h"
#include "core/forms/Erros.h"
#include "picking/ImportacaoOrdens.h"
#include "shipping/EncerramentoAtendimento.h"
#include "shipping/Etiquetas.h"
#include "shipping/FalhasOrdem.h"
#include "shipping/PastaImpressao.h"
#include "shipping/Romaneios.h"
#include "shipping/Volumes.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <tuple>

namespace zq {
namespace {

QString valor(dao::Database &db, const QString &sql)
{
    const dao::Recordset rs = db.openRecordset(sql);
    return rs.eof() ? QString() : rs.text(0).trimmed();
}

QString statusOrdem(dao::Database &db, const QString &ordem)
{
    return valor(db, Comando::selecao(QStringLiteral("STATUS_OE"), QStringLiteral("ORDEMEXP"))
                         .onde(QStringLiteral("NUMERO_OE"), Texto(ordem, 10))
                         .sql(sessao().ServidorDados));
}

int conta(dao::Database &db, const QString &tabela, const QString &coluna = {}, const QString &igual = {}, int largura = 10)
{
    Comando c = Comando::selecao(QStringLiteral("COUNT(*)"), tabela);
    if (!coluna.isEmpty())
        c.onde(coluna, Texto(igual, largura));
    return valor(db, c.sql(sessao().ServidorDados)).toInt();
}

QStringList arquivos(const QString &pasta, const QString &filtro)
{
    return QDir(pasta).entryList({filtro}, QDir::Files, QDir::Name);
}

class FalhasExecucoes;

// One run of the table: what it needs seeded, the run as its window starts it, what must hold
// after a failed statement, and what holds once the work is done.
struct Execucao {
    const char *nome;
    void (*prepara)(FalhasExecucoes &f, dao::Database &db);
    void (*executa)(FalhasExecucoes &f, const PostoEstoque &posto);
    QStringList (*confere)(FalhasExecucoes &f, dao::Database &db);   // the breaches; empty when whole or untouched
    QStringList (*completa)(FalhasExecucoes &f, dao::Database &db);  // the breaches of the work done
    // The breaches of the run's result and messages against what the database holds after it.
    QStringList (*relata)(FalhasExecucoes &f, dao::Database &db) = nullptr;
};

class FalhasExecucoes : public test::DbTest, public ::testing::WithParamInterface<Execucao>
{
public:
    QString kind() const { return tdb->serverKind(); }
    // The folder of the run's files on the current copy.
    QString pasta;
    test::ScriptedStarter starter;
    test::ScriptedMessages msgs;
    int fins = 0;
    bool disparou = false;
    // The second connection of the current copy: the rows as other stations see them.
    std::unique_ptr<dao::Database> leitura;
    encerramento::ResultadoEncerramento resultadoEncerramento = encerramento::ResultadoEncerramento::Erro;
    volumes::ResultadoGeracao resultadoVolumes;
    romaneio::ResultadoAdicao resultadoRomaneio;
    // The manifest window's last query found the manifest: its add joins it.
    bool romaneioEncontrado = false;

protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sessao().limpa();
        sessao().ServidorDados = kind();
        sessao().SeparadorDecimal = QStringLiteral(".");
        sessao().EmpresaLogada = QStringLiteral("01");
        sessao().MatriculaUsuario = QStringLiteral("USUA");
        defineFimPrograma([this] { ++fins; });
        etiquetas::defineHoraEstacao([] { return QTime(14, 7); });
        tdb->runScript(*db, test::sourcePath(QStringLiteral("schema/demo/00_base.sql")));   // the clock row
        GetParam().prepara(*this, *db);
        test::InstalaFalhaDoServidor(*tdb, *db);
        db.reset();   // the seeded database is the model of every copy
    }

    void TearDown() override
    {
        etiquetas::defineHoraEstacao({});
        defineFimPrograma({});
        leitura.reset();
        sessao().BancoDados.reset();
        sessao().limpa();
        DbTest::TearDown();
    }
};

// ---- The closing ------------------------------------------------------------------------------

encerramento::Selecao selecaoServico()
{
    return encerramento::Selecao{*atendimento::ChaveAtendimento::de(QStringLiteral("01"), QStringLiteral("01"),
                                                                    QStringLiteral("00001"), QStringLiteral("1"))};
}

void preparaEncerramento(FalhasExecucoes &f, dao::Database &db)
{
    test::MontaEstoque(db, f.kind())
        .local(QStringLiteral("EXP1"), QStringLiteral("00001"), QStringLiteral("E"))
        .documento(encerramento::DocumentoBaixa, QStringLiteral("BAIXA POR ATENDIMENTO"), QStringLiteral("-"), QStringLiteral("N"))
        .saldo(QStringLiteral("A"), QStringLiteral("EXP1"), {}, QStringLiteral("10.000"))
        .saldo(QStringLiteral("B"), QStringLiteral("EXP1"), QStringLiteral("L1"), QStringLiteral("1.000"))
        .saldo(QStringLiteral("B"), QStringLiteral("EXP1"), QStringLiteral("L2"), QStringLiteral("5.000"), QStringLiteral("20240111"));
    test::MontaExpedicao(db, f.kind())
        .item(QStringLiteral("A"), QStringLiteral("EXP1"), 12)
        .item(QStringLiteral("B"), QStringLiteral("EXP1"), 12)
        .ordem(OE1, {{"A", "3"}, {"B", "2"}})
        .ordem(OE2, {{"A", "2"}})
        .atendimento(QStringLiteral("1"), {OE1, OE2}, atendimento::Estado::AImprimir)
        .romaneio(R1, {OE1, OE2});
}

void executaEncerramento(FalhasExecucoes &f, const PostoEstoque &posto)
{
    encerramento::EncerramentoAtendimento run(posto, selecaoServico());
    f.resultadoEncerramento = run.executa();
    EXPECT_NE(f.resultadoEncerramento, encerramento::ResultadoEncerramento::Erro);
}

QStringList confereEncerramento(FalhasExecucoes &, dao::Database &db)
{
    QStringList erros;
    // An order closed has its movements; one open has none.
    for (const QString &o : {OE1, OE2}) {
        const bool encerrada = statusOrdem(db, o) == QLatin1String("E");
        const int movimentos = conta(db, QStringLiteral("ADMATRNS"), QStringLiteral("ATRNS_NUM_DOCUM"), o);
        if (encerrada != (movimentos > 0))
            erros << o + QStringLiteral(" status ") + statusOrdem(db, o) + QStringLiteral(" movements ") + QString::number(movimentos);
    }
    return erros;
}

QString servicoEncerrado(dao::Database &db)
{
    return valor(db, QStringLiteral("SELECT COUNT(*) FROM ATENDIMENTO WHERE DATA_ENCERRAMENTO IS NOT NULL"));
}

// A run that closed everything says nothing (the window's check then tells the service closed);
// one that left the service open with every order closed says so; one that left orders open
// names them, or stopped before it read them and says why; never a success with work left.
QStringList relataEncerramento(FalhasExecucoes &f, dao::Database &db)
{
    using encerramento::ResultadoEncerramento;
    QStringList erros;
    const QStringList mensagens = f.msgs.texts();
    const QString todas = mensagens.join(QLatin1Char('|'));
    const ResultadoEncerramento r = f.resultadoEncerramento;
    QStringList abertas, fechadas;
    for (const QString &o : {OE1, OE2})
        (statusOrdem(db, o) == QLatin1String("E") ? fechadas : abertas) << o;
    const bool servico = servicoEncerrado(db) == QLatin1String("1");
    if (abertas.isEmpty() && servico) {
        if (r != ResultadoEncerramento::Executado || !mensagens.isEmpty())
            erros << QStringLiteral("all closed, told %1: %2").arg(int(r)).arg(todas);
    } else if (abertas.isEmpty()) {
        const QString esperado = encerramento::TextoOrdensEncerradas + QStringLiteral(": ") + ListaOrdens(fechadas)
                                 + QStringLiteral(".\n") + encerramento::TextoAtendimentoNaoEncerrado + QLatin1Char('\n');
        if (r != ResultadoEncerramento::Falha || mensagens.size() != 1 || !mensagens[0].startsWith(esperado))
            erros << QStringLiteral("service left open, told %1: %2").arg(int(r)).arg(todas);
    } else {
        if (mensagens.isEmpty())
            erros << QStringLiteral("orders left open untold: ") + abertas.join(QLatin1Char(' '));
        // Stopped before its first order: the run's failure alone, nothing closed.
        const bool antes = r == ResultadoEncerramento::Falha && fechadas.isEmpty() && mensagens.size() == 1
                           && mensagens[0].startsWith(encerramento::TextoRegistrosAssociados + QLatin1Char('\n'));
        for (const QString &o : abertas)
            if (!antes && !todas.contains(o))
                erros << o + QStringLiteral(" left open unnamed: ") + todas;
    }
    if (!mensagens.isEmpty() && !test::MotivoDiscoCheio(todas))
        erros << QStringLiteral("the failure's reason untold: ") + todas;
    return erros;
}

QStringList completaEncerramento(FalhasExecucoes &, dao::Database &db)
{
    QStringList erros;
    for (const QString &o : {OE1, OE2})
        if (statusOrdem(db, o) != QLatin1String("E"))
            erros << o + QStringLiteral(" open");
    if (servicoEncerrado(db) != QLatin1String("1"))
        erros << QStringLiteral("service open");
    return erros;
}

// ---- The volume generation --------------------------------------------------------------------

volumes::FaixaOrdens faixaVolumes()
{
    return volumes::FaixaOrdens{atendimento::ChaveDepositante(QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("00001")),
                                QStringLiteral("0000000000"), QStringLiteral("9999999999")};
}

void preparaVolumes(FalhasExecucoes &f, dao::Database &db)
{
    test::MontaExpedicao(db, f.kind())
        .item(QStringLiteral("A"), QStringLiteral("A-01"), 12)
        .item(QStringLiteral("B"), QStringLiteral("B-02"), 12)
        .ordem(OE1, {{"A", "25"}, {"B", "5"}})
        .ordem(OE2, {{"A", "3"}})
        .atendimento(QStringLiteral("1"), {OE1, OE2})
        .volume(OE2, QStringLiteral("00001"), QStringLiteral("A"), QStringLiteral("1"));
}

void executaVolumes(FalhasExecucoes &f, const PostoEstoque &posto)
{
    const volumes::ResultadoGeracao r = volumes::GeraVolumes(posto, faixaVolumes());
    f.resultadoVolumes = r;
    // A failed call is told with the database's reason.
    if (r.falhaForaDeOrdem || !r.recusadas.empty()) {
        EXPECT_TRUE(r.falha.has_value());
    }
}

// The volumes of an order: the old series ("old") or the whole new one ("new").
QString estadoVolumes(dao::Database &db, const QString &ordem, const QStringList &novos, const QStringList &antigos)
{
    const QStringList v = test::VolumesDaOrdem(db, ordem);
    return v == novos ? QStringLiteral("new") : v == antigos ? QStringLiteral("old") : v.join(QLatin1Char(';'));
}

const QStringList VolumesOE2 = {QStringLiteral("00001 A 3.000")};
const QStringList VolumesAntigosOE2 = {QStringLiteral("00001 A 1.000")};

QStringList confereVolumes(FalhasExecucoes &, dao::Database &db)
{
    QStringList erros;
    for (const QString &e : {estadoVolumes(db, OE1, SerieExemplo, {}), estadoVolumes(db, OE2, VolumesOE2, VolumesAntigosOE2)})
        if (e != QLatin1String("new") && e != QLatin1String("old"))
            erros << e;
    return erros;
}

QStringList completaVolumes(FalhasExecucoes &, dao::Database &db)
{
    QStringList erros;
    if (test::VolumesDaOrdem(db, OE1) != SerieExemplo)
        erros << test::VolumesDaOrdem(db, OE1).join(QLatin1Char(';'));
    if (test::VolumesDaOrdem(db, OE2) != VolumesOE2)
        erros << test::VolumesDaOrdem(db, OE2).join(QLatin1Char(';'));
    return erros;
}

// An order rewritten is listed as such; one left as it was is named as refused with the failure's
// reason, or the run stopped before its first order and says why.
QStringList relataVolumes(FalhasExecucoes &f, dao::Database &db)
{
    const volumes::ResultadoGeracao &r = f.resultadoVolumes;
    QStringList erros, recusadas;
    for (const volumes::OrdemRecusada &o : r.recusadas)
        recusadas << o.ordem;
    for (const auto &[ordem, novos, antigos] : {std::tuple{OE1, SerieExemplo, QStringList()}, std::tuple{OE2, VolumesOE2, VolumesAntigosOE2}}) {
        const bool nova = estadoVolumes(db, ordem, novos, antigos) == QLatin1String("new");
        if (nova != r.geradas.contains(ordem))
            erros << ordem + QStringLiteral(" rewritten ") + QString::number(nova) + QStringLiteral(" listed ") + r.geradas.join(QLatin1Char(' '));
        if (!nova && !r.falhaForaDeOrdem && !recusadas.contains(ordem))
            erros << ordem + QStringLiteral(" left as it was, unnamed");
    }
    if ((r.falhaForaDeOrdem || !recusadas.isEmpty()) && !(r.falha && test::MotivoDiscoCheio(r.falha->descricao())))
        erros << QStringLiteral("the failure's reason untold");
    return erros;
}

// ---- The manifest's add of every candidate ----------------------------------------------------

void preparaRomaneio(FalhasExecucoes &f, dao::Database &db)
{
    test::MontaExpedicao(db, f.kind())
        .item(QStringLiteral("A"), QStringLiteral("A-01"), 12)
        .ordem(OE1, {{"A", "10"}})
        .ordem(OE2, {{"A", "10"}})
        .ordem(OE3, {{"A", "10"}})
        .atendimento(QStringLiteral("1"), {OE1, OE2, OE3});
}

void executaRomaneio(FalhasExecucoes &f, const PostoEstoque &posto)
{
    const romaneio::ChaveRomaneio chave{QStringLiteral("01"), QStringLiteral("01      "), R1, QStringLiteral("T"), QStringLiteral("00200")};
    std::vector<romaneio::OrdemChave> ordens;
    for (const QString &o : {OE1, OE2, OE3})
        ordens.push_back({QStringLiteral("D"), QStringLiteral("00001"), o});
    const romaneio::ResultadoAdicao r = romaneio::AdicionaOrdens(posto, chave, ordens, f.romaneioEncontrado);
    f.resultadoRomaneio = r;
    EXPECT_FALSE(r.outraEstacao);
    if (!r.falhas.isEmpty()) {
        EXPECT_FALSE(r.motivoFalha.trimmed().isEmpty());
    }
}

QStringList confereRomaneio(FalhasExecucoes &, dao::Database &db)
{
    // A header only with orders; an order on it whole (its row), never half.
    const bool cabecalho = !test::Romaneios(db).isEmpty();
    const bool ordens = !test::OrdensEmRomaneios(db).isEmpty();
    if (cabecalho != ordens)
        return {QStringLiteral("header ") + test::Romaneios(db).join(QLatin1Char(';')) + QStringLiteral(" orders ")
                + test::OrdensEmRomaneios(db).join(QLatin1Char(';'))};
    return {};
}

QStringList completaRomaneio(FalhasExecucoes &, dao::Database &db)
{
    const QStringList esperado = {R1 + QLatin1Char(' ') + OE1, R1 + QLatin1Char(' ') + OE2, R1 + QLatin1Char(' ') + OE3};
    const QStringList lidas = test::OrdensEmRomaneios(db);
    return lidas == esperado ? QStringList() : lidas;
}

// An order on the manifest is listed as added; one left off is named with the failure's reason.
QStringList relataRomaneio(FalhasExecucoes &f, dao::Database &db)
{
    const romaneio::ResultadoAdicao &r = f.resultadoRomaneio;
    QStringList erros;
    const QStringList lidas = test::OrdensEmRomaneios(db);
    for (const QString &o : {OE1, OE2, OE3}) {
        const bool incluida = lidas.contains(R1 + QLatin1Char(' ') + o);
        if (incluida != r.incluidas.contains(o))
            erros << o + QStringLiteral(" on the manifest ") + QString::number(incluida) + QStringLiteral(" listed ")
                         + r.incluidas.join(QLatin1Char(' '));
        if (!incluida && !r.falhas.contains(o))
            erros << o + QStringLiteral(" left off, unnamed");
    }
    if (!r.falhas.isEmpty() && !test::MotivoDiscoCheio(r.motivoFalha))
        erros << QStringLiteral("the failure's reason untold: ") + r.motivoFalha;
    return erros;
}

// ---- The label run ----------------------------------------------------------------------------

void preparaEtiquetas(FalhasExecucoes &f, dao::Database &db)
{
    test::MontaExpedicao(db, f.kind())
        .item(QStringLiteral("A"), QStringLiteral("A-01"), 12)
        .ordem(OE1, {{"A", "25"}})
        .ordem(OE2, {{"A", "3"}})
        .atendimento(QStringLiteral("1"), {OE1, OE2})
        .volume(OE1, QStringLiteral("00001"), QStringLiteral("A"), QStringLiteral("12"))
        .volume(OE1, QStringLiteral("00002"), QStringLiteral("A"), QStringLiteral("13"))
        .volume(OE2, QStringLiteral("00001"), QStringLiteral("A"), QStringLiteral("3"));
}

void instalaPasta(FalhasExecucoes &f)
{
    QDir().mkpath(f.pasta);
    for (const auto &[nome, texto] : {std::pair{etiquetas::NomeModelo, QByteArrayLiteral("VOLUME %SEQ%\r\n")},
                                      std::pair{etiquetas::NomeLote, QByteArrayLiteral("exit 0\n")}}) {
        QFile a(QDir(f.pasta).filePath(nome));
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        a.write(texto);
    }
}

void executaEtiquetas(FalhasExecucoes &f, const PostoEstoque &posto)
{
    if (arquivos(f.pasta, etiquetas::NomeModelo).isEmpty())
        instalaPasta(f);
    const etiquetas::SelecaoEtiquetas s{*atendimento::ChaveAtendimento::de(QStringLiteral("01"), QStringLiteral("01"),
                                                                           QStringLiteral("00001"), QStringLiteral("1")),
                                        QStringLiteral("0000000000"), QStringLiteral("9999999999")};
    try {
        const etiquetas::ResultadoEtiquetas r = etiquetas::GeraEtiquetas(posto, PastaImpressao(f.pasta), s);
        EXPECT_EQ(r.desfecho, etiquetas::Desfecho::Geradas);
    } catch (const dao::DaoError &e) {
        // The window shows a failed call's box and goes on (any other error would end the program).
        EXPECT_TRUE(FalhaDeChamada(e)) << e.descricao().toStdString();
    }
}

QStringList confereEtiquetas(FalhasExecucoes &f, dao::Database &)
{
    // The label file whole and handed to the batch, or none at all.
    const QStringList feitas = arquivos(f.pasta, QStringLiteral("ET*.TXT"));
    if (feitas.size() != f.starter.started.size())
        return {QStringLiteral("files ") + feitas.join(QLatin1Char(';')) + QStringLiteral(" batches ")
                + QString::number(f.starter.started.size())};
    return {};
}

QStringList completaEtiquetas(FalhasExecucoes &f, dao::Database &)
{
    const QStringList feitas = arquivos(f.pasta, QStringLiteral("ET*.TXT"));
    if (feitas.isEmpty())
        return {QStringLiteral("no label file")};
    QFile a(QDir(f.pasta).filePath(feitas.last()));
    if (!a.open(QIODevice::ReadOnly))
        return {QStringLiteral("unreadable")};
    const QByteArray texto = a.readAll();
    return texto.count("VOLUME") == 3 ? QStringList() : QStringList{QString::fromLatin1(texto)};
}

// ---- The order import -------------------------------------------------------------------------

void preparaImportacao(FalhasExecucoes &f, dao::Database &db)
{
    test::ConstrutorOrdens(db, f.kind())
        .depositante(QStringLiteral("00012"))
        .parceiro(QStringLiteral("C"), QStringLiteral("00100"))
        .transportadora(QStringLiteral("00200"))
        .item(QStringLiteral("ITEM1"), QStringLiteral("5.000"));
}

void gravaArquivos(FalhasExecucoes &f)
{
    QDir().mkpath(f.pasta);
    for (const QString &nota : {QStringLiteral("0000000101"), QStringLiteral("0000000102")}) {
        test::P1Arquivo p1;
        p1.nota = nota;
        test::P2Arquivo p2;
        p2.nota = nota;
        test::ArquivoOrdens a;
        a.p1(p1).p2(p2);
        a.grava(QDir(f.pasta).filePath(QStringLiteral("nf") + nota.right(3) + QStringLiteral(".txt")));
    }
}

void executaImportacao(FalhasExecucoes &f, const PostoEstoque &posto)
{
    if (!QDir(f.pasta).exists())
        gravaArquivos(f);
    // The next run takes the files rejected again.
    for (const QString &n : arquivos(f.pasta, QStringLiteral("*.ERR")))
        QDir(f.pasta).rename(n, n.chopped(4) + QStringLiteral(".TXT"));
    ImportacaoOrdens imp(posto, QStringLiteral("01"), QStringLiteral("00012"));
    imp.executa(f.pasta);
}

QStringList confereImportacao(FalhasExecucoes &f, dao::Database &db)
{
    // One order with its one line per file accepted; nothing of a file rejected.
    const int aceitos = int(arquivos(f.pasta, QStringLiteral("*.OKK")).size());
    const int ordens = conta(db, QStringLiteral("ORDEMEXP"));
    const int linhas = conta(db, QStringLiteral("ORDEMEXPNF"));
    if (ordens != aceitos || linhas != aceitos)
        return {QStringLiteral("accepted %1 orders %2 lines %3").arg(aceitos).arg(ordens).arg(linhas)};
    return {};
}

QStringList completaImportacao(FalhasExecucoes &f, dao::Database &db)
{
    QStringList erros = confereImportacao(f, db);
    if (arquivos(f.pasta, QStringLiteral("*.OKK")).size() != 2)
        erros << arquivos(f.pasta, QStringLiteral("*")).join(QLatin1Char(';'));
    return erros;
}

TEST_P(FalhasExecucoes, EveryStatementThatFailsLeavesTheUnitsWholeOrUntouchedAndTheRunCanBeDoneAgain)
{
    const Execucao &run = GetParam();
    int doServidor = 0, escritas = 0;   // the failures the server itself raised; the writes failed
    for (int n = 1;; ++n) {
        SCOPED_TRACE(testing::Message() << run.nome << " statement " << n);
        test::TestDatabase copia(*tdb);
        sessao().BancoDados = copia.open(dao::Database::Options{3000});
        leitura = copia.open();
        dao::Database &banco = *sessao().BancoDados;
        const PostoEstoque posto(banco, QStringLiteral("01"), QStringLiteral("USUA"), kind());
        pasta = copia.tempPath(QStringLiteral("pasta"));
        starter.started.clear();
        msgs.clear();
        const test::FotoEstoque inicio = test::fotografaEstoque(banco);
        QString falho;
        romaneioEncontrado = !test::Romaneios(banco).isEmpty();
        bool servidor = false;
        {
            test::FalhaNoComando falha(banco, n, tdb->engine() == test::TestEngine::Postgres ? leitura.get() : nullptr);
            run.executa(*this, posto);
            disparou = falha.disparou();
            falho = falha.comandoFalho();
            servidor = falha.doServidor();
        }
        doServidor += servidor ? 1 : 0;
        for (const char *verbo : {"INSERT", "UPDATE", "DELETE"})
            escritas += falho.startsWith(QLatin1String(verbo)) ? 1 : 0;
        SCOPED_TRACE(falho.left(200).toStdString() + (servidor ? " (refused by the server)" : ""));
        const QString mensagens = msgs.texts().join(QLatin1Char('|'));
        EXPECT_EQ(fins, 0);
        EXPECT_EQ(test::TransacoesAbertas(banco, *leitura), QStringList());
        EXPECT_EQ(test::travas(*leitura), QStringList());
        EXPECT_EQ(run.confere(*this, *leitura), QStringList());
        if (run.relata) {
            EXPECT_EQ(run.relata(*this, *leitura), QStringList()) << mensagens.toStdString();
        }
        EXPECT_EQ(test::AposTransacaoAbortada(msgs.texts()), QStringList());
        EXPECT_EQ(test::verificaInvariantes(*leitura, inicio), QStringList());

        // The same run once more does the work.
        msgs.clear();
        romaneioEncontrado = !test::Romaneios(banco).isEmpty();
        run.executa(*this, posto);
        EXPECT_EQ(fins, 0);
        EXPECT_EQ(test::TransacoesAbertas(banco, *leitura), QStringList());
        EXPECT_EQ(test::travas(*leitura), QStringList());
        EXPECT_EQ(run.completa(*this, *leitura), QStringList()) << msgs.texts().join(QLatin1Char('|')).toStdString();
        leitura.reset();
        sessao().BancoDados.reset();
        if (HasFailure() || !disparou)
            break;   // every statement of the run was failed once
    }
    if (tdb->engine() == test::TestEngine::Postgres && !HasFailure()) {
        EXPECT_EQ(doServidor, escritas) << "the run's writes were refused by the server";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Execucoes, FalhasExecucoes,
    ::testing::Values(Execucao{"Encerramento", preparaEncerramento, executaEncerramento, confereEncerramento, completaEncerramento,
                               relataEncerramento},
                      Execucao{"Volumes", preparaVolumes, executaVolumes, confereVolumes, completaVolumes, relataVolumes},
                      Execucao{"Romaneio", preparaRomaneio, executaRomaneio, confereRomaneio, completaRomaneio, relataRomaneio},
                      Execucao{"Etiquetas", preparaEtiquetas, executaEtiquetas, confereEtiquetas, completaEtiquetas},
                      Execucao{"Importacao", preparaImportacao, executaImportacao, confereImportacao, completaImportacao}),
    [](const ::testing::TestParamInfo<Execucao> &i) { return std::string(i.param.nome); });

// ---- The closing's roads ------------------------------------------------------------------------

// The closing of the table's service when another station holds a row past the lock time-out, or
// when its release fails twice, on the same seeded database.
class EstradasEncerramento : public FalhasExecucoes
{
};

TEST_P(EstradasEncerramento, ARowHeldByAnotherStationOrAReleaseFailingTwiceIsToldAsItStands)
{
    using encerramento::PassoEncerramento;
    using encerramento::ResultadoEncerramento;
    enum class Estrada {
        ServicoSeguro,    // the service's row held from its final update until the release begins
        LiberacaoFalha,   // the release's delete failing twice after every order and the service closed
        LiberacaoPerdida, // the server gone as the release's delete is sent, every order and the service closed
        OrdemSegura,      // the first order's row held while its transaction waits
    };
    const struct {
        const char *nome;
        Estrada estrada;
        ResultadoEncerramento resultado;
        QStringList mensagens;   // the start of each message (the database's reason may follow)
        QStringList abertas;     // the orders left open
        bool servico;            // the service closed by the run
    } casos[] = {
        {"service held", Estrada::ServicoSeguro, ResultadoEncerramento::Falha,
         {encerramento::TextoOrdensEncerradas + QStringLiteral(": ") + OE1 + QStringLiteral(", ") + OE2 + QStringLiteral(".\n")
          + encerramento::TextoAtendimentoNaoEncerrado + QLatin1Char('\n')},
         {}, false},
        {"release failing twice", Estrada::LiberacaoFalha, ResultadoEncerramento::Executado, {}, {}, true},
        // The run was done: it is told as done, not as interrupted.
        {"connection lost at the release", Estrada::LiberacaoPerdida, ResultadoEncerramento::Executado, {}, {}, true},
        {"order held", Estrada::OrdemSegura, ResultadoEncerramento::Executado,
         {TextoRegistroBloqueado + QLatin1Char('\n') + encerramento::TextoOrdensNaoEncerradas + QStringLiteral(": ") + OE1 + QLatin1Char('.')},
         {OE1}, false},
    };
    const encerramento::Selecao selecao = selecaoServico();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        test::TestDatabase copia(*tdb);
        // A short lock time-out: each wait of the road is bounded by it.
        sessao().BancoDados = copia.open(dao::Database::Options{500});
        leitura = copia.open();
        dao::Database &banco = *sessao().BancoDados;
        const PostoEstoque posto(banco, QStringLiteral("01"), QStringLiteral("USUA"), kind());
        const test::FotoEstoque inicio = test::fotografaEstoque(*leitura);
        msgs.clear();

        std::unique_ptr<test::OutraEstacaoSegurando> outra;
        bool aposOrdens = false;
        int inicios = 0, exclusoes = 0;
        bool terminando = false;
        banco.setStatementHook([&](const QString &sql, dao::HookStage stage) {
            if (stage != dao::HookStage::Before || terminando)
                return;
            // The server goes away as the release is sent (on PostgreSQL it really ends the
            // session); the connection's next statement opens it again.
            if (c.estrada == Estrada::LiberacaoPerdida && sql.startsWith(QStringLiteral("DELETE FROM GRLALOCK")) && ++exclusoes == 1) {
                if (tdb->engine() == test::TestEngine::Postgres) {
                    terminando = true;
                    copia.terminateSession(banco);
                    terminando = false;
                }
                throw dao::DaoError(dao::ErrOdbcCallFailed, dao::ErrorKind::ConnectionLost,
                                    QStringLiteral("server closed the connection unexpectedly"), QStringLiteral("ODBC"),
                                    QStringLiteral("08S01"));
            }
            // The service's transaction begins first, the release's next: the other station lets
            // go as the release begins.
            if (c.estrada == Estrada::ServicoSeguro && aposOrdens && sql.startsWith(QStringLiteral("BEGIN")) && ++inicios == 2)
                outra.reset();
            if (c.estrada == Estrada::LiberacaoFalha && sql.startsWith(QStringLiteral("DELETE FROM GRLALOCK")) && ++exclusoes <= 2)
                throw test::ErroDiscoCheio(banco.engine());
        });
        encerramento::EncerramentoAtendimento run(posto, selecao);
        run.observador = [&](PassoEncerramento p, const QString &chave) {
            if (c.estrada == Estrada::ServicoSeguro && p == PassoEncerramento::AntesServico) {
                aposOrdens = true;
                outra = std::make_unique<test::OutraEstacaoSegurando>(
                    copia, Comando::alteracao(QStringLiteral("ATENDIMENTO"))
                               .valor(QStringLiteral("MATR_EMISSAO"), Expressao(QStringLiteral("MATR_EMISSAO")))
                               .onde(selecao.chave.condicoes())
                               .sql(kind()));
            }
            if (c.estrada == Estrada::OrdemSegura && p == PassoEncerramento::AntesOrdem) {
                outra.reset();
                if (chave == OE1)
                    outra = std::make_unique<test::OutraEstacaoSegurando>(
                        copia, Comando::alteracao(QStringLiteral("ORDEMEXP"))
                                   .valor(QStringLiteral("STATUS_OE"), Expressao(QStringLiteral("STATUS_OE")))
                                   .onde(QStringLiteral("NUMERO_OE"), Texto(OE1, 10))
                                   .sql(kind()));
            }
        };
        resultadoEncerramento = run.executa();
        outra.reset();
        banco.setStatementHook({});
        EXPECT_EQ(run.conexaoPerdida(), c.estrada == Estrada::LiberacaoPerdida);
        EXPECT_EQ(run.servicoEncerrado(), c.servico);

        EXPECT_EQ(fins, 0);
        EXPECT_EQ(test::TransacoesAbertas(banco, *leitura), QStringList());
        EXPECT_EQ(resultadoEncerramento, c.resultado);
        const QStringList mensagens = msgs.texts();
        EXPECT_EQ(mensagens.size(), c.mensagens.size()) << mensagens.join(QLatin1Char('|')).toStdString();
        for (int i = 0; i < int(std::min(mensagens.size(), c.mensagens.size())); ++i)
            EXPECT_TRUE(mensagens[i].startsWith(c.mensagens[i])) << mensagens[i].toStdString();
        EXPECT_EQ(test::AposTransacaoAbortada(mensagens), QStringList());
        QStringList abertas;
        for (const QString &o : {OE1, OE2})
            if (statusOrdem(*leitura, o) != QLatin1String("E"))
                abertas << o;
        EXPECT_EQ(abertas, c.abertas);
        EXPECT_EQ(servicoEncerrado(*leitura), c.servico ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(confereEncerramento(*this, *leitura), QStringList());
        EXPECT_EQ(test::verificaInvariantes(*leitura, inicio), QStringList());
        if (c.estrada == Estrada::LiberacaoFalha || c.estrada == Estrada::LiberacaoPerdida) {
            // The release stays due on the run's connection: its next statement runs it (after
            // a loss, as it opens the connection again).
            EXPECT_FALSE(test::travas(*leitura).isEmpty());
            banco.openRecordset(QStringLiteral("SELECT 1 FROM GRLALOCK WHERE 1 = 0"));
        }
        EXPECT_EQ(test::travas(*leitura), QStringList());
        if (c.estrada == Estrada::ServicoSeguro) {
            // Every order closed and the service open: the window's check offers "&Encerrar".
            EXPECT_EQ(encerramento::ConfereFaixa(PostoEstoque(*leitura, QStringLiteral("01"), QStringLiteral("USUB"), kind()), selecao),
                      encerramento::SituacaoFaixa::SoServico);
        }

        // The next "&Encerrar" does what is left, silently (the service closed by the closing
        // left due on the connection, or by the run itself).
        if (!c.servico) {
            msgs.clear();
            encerramento::EncerramentoAtendimento outraVez(posto, selecao);
            EXPECT_EQ(outraVez.executa(), ResultadoEncerramento::Executado) << msgs.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(msgs.texts(), QStringList());
        }
        EXPECT_EQ(completaEncerramento(*this, *leitura), QStringList());
        EXPECT_EQ(test::travas(*leitura), QStringList());
        EXPECT_EQ(test::TransacoesAbertas(banco, *leitura), QStringList());
        leitura.reset();
        sessao().BancoDados.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Encerramento, EstradasEncerramento,
                         ::testing::Values(Execucao{"Encerramento", preparaEncerramento, executaEncerramento, confereEncerramento,
                                                    completaEncerramento, relataEncerramento}),
                         [](const ::testing::TestParamInfo<Execucao> &i) { return std::string(i.param.nome); });

}   // namespace
}   // namespace zq
