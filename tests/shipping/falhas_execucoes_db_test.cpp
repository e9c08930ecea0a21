// Every statement of a shipping run failed in turn, on both engines, as a full disk fails it: the
// closing, the volume generation, the manifest's add of several orders ("Seleciona Todos"), the
// label run and the order import. For each N the run starts on a fresh copy of one seeded
// database and its Nth statement fails; after it: the program not ended, every unit of the run
// (an order, a file, the label file) whole or untouched, no lock row left, and the same run once
// more completes the work.

#include "ArquivoOrdens.h"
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
#include "picking/ImportacaoOrdens.h"
#include "shipping/EncerramentoAtendimento.h"
#include "shipping/Etiquetas.h"
#include "shipping/FalhasOrdem.h"
#include "shipping/PastaImpressao.h"
#include "shipping/Romaneios.h"
#include "shipping/Volumes.h"

#include <QDir>
#include <QFile>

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
        db.reset();   // the seeded database is the model of every copy
    }

    void TearDown() override
    {
        etiquetas::defineHoraEstacao({});
        defineFimPrograma({});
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

void executaEncerramento(FalhasExecucoes &, const PostoEstoque &posto)
{
    encerramento::EncerramentoAtendimento run(posto, selecaoServico());
    EXPECT_NE(run.executa(), encerramento::ResultadoEncerramento::Erro);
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

void executaVolumes(FalhasExecucoes &, const PostoEstoque &posto)
{
    const volumes::ResultadoGeracao r = volumes::GeraVolumes(posto, faixaVolumes());
    // A failed call is told with the database's reason.
    if (r.falhaForaDeOrdem || !r.recusadas.empty())
        EXPECT_TRUE(r.falha.has_value());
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
    EXPECT_FALSE(r.outraEstacao);
    if (!r.falhas.isEmpty())
        EXPECT_FALSE(r.motivoFalha.trimmed().isEmpty());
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
    for (int n = 1;; ++n) {
        SCOPED_TRACE(testing::Message() << run.nome << " statement " << n);
        test::TestDatabase copia(*tdb);
        sessao().BancoDados = copia.open(dao::Database::Options{3000});
        dao::Database &banco = *sessao().BancoDados;
        const PostoEstoque posto(banco, QStringLiteral("01"), QStringLiteral("USUA"), kind());
        pasta = copia.tempPath(QStringLiteral("pasta"));
        starter.started.clear();
        msgs.clear();
        const test::FotoEstoque inicio = test::fotografaEstoque(banco);
        QString falho;
        romaneioEncontrado = !test::Romaneios(banco).isEmpty();
        {
            test::FalhaNoComando falha(banco, n);
            run.executa(*this, posto);
            disparou = falha.disparou();
            falho = falha.comandoFalho();
        }
        SCOPED_TRACE(falho.left(200).toStdString());
        EXPECT_EQ(fins, 0);
        EXPECT_EQ(test::travas(banco), QStringList());
        EXPECT_EQ(run.confere(*this, banco), QStringList());
        EXPECT_EQ(test::verificaInvariantes(banco, inicio), QStringList());

        // The same run once more does the work.
        msgs.clear();
        romaneioEncontrado = !test::Romaneios(banco).isEmpty();
        run.executa(*this, posto);
        EXPECT_EQ(fins, 0);
        EXPECT_EQ(test::travas(banco), QStringList());
        EXPECT_EQ(run.completa(*this, banco), QStringList()) << msgs.texts().join(QLatin1Char('|')).toStdString();
        sessao().BancoDados.reset();
        if (HasFailure() || !disparou)
            break;   // every statement of the run was failed once
    }
}

INSTANTIATE_TEST_SUITE_P(
    Execucoes, FalhasExecucoes,
    ::testing::Values(Execucao{"Encerramento", preparaEncerramento, executaEncerramento, confereEncerramento, completaEncerramento},
                      Execucao{"Volumes", preparaVolumes, executaVolumes, confereVolumes, completaVolumes},
                      Execucao{"Romaneio", preparaRomaneio, executaRomaneio, confereRomaneio, completaRomaneio},
                      Execucao{"Etiquetas", preparaEtiquetas, executaEtiquetas, confereEtiquetas, completaEtiquetas},
                      Execucao{"Importacao", preparaImportacao, executaImportacao, confereImportacao, completaImportacao}),
    [](const ::testing::TestParamInfo<Execucao> &i) { return std::string(i.param.nome); });

}   // namespace
}   // namespace zq
