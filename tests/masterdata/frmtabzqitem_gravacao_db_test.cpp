// The item register's writes on the demo database: insert, change and delete typed and clicked
// as a user does, their rows, their log and the delete guard; a second connection as a second
// station for the lock and the duplicate key.

#include "ItemTeste.h"
#include "JanelaItemTeste.h"
#include "ChamadorTeste.h"

#include "core/db/SqlLiterais.h"
#include "core/forms/EstadoTelas.h"
#include "masterdata/frmGridLogItem.h"

using namespace zq;
using zq::test::digita;
using zq::test::foca;

namespace {

// Text expected when the other station holds a lock on a row this window writes.
const QString Bloqueado = QStringLiteral("Impossível gravar dados, Registro está bloqueado por outro usuário");
// Text expected when the code being inserted already exists.
const QString Duplicado = QStringLiteral("Registro já cadastrado, verifique e corrija");

// Fixture with no members of its own; every helper used below comes from JanelaItemTeste.
class ItemGravacao : public test::JanelaItemTeste
{
};

TEST_F(ItemGravacao, AnInsertWritesTheFiveRowsAndOneLogRowThatTheLogShows)
{
    // A code absent from the demo puts the window into insert mode, "I--".
    procura(QStringLiteral("AD-ACUCAR1KG"));
    ASSERT_EQ(manutencao(), QStringLiteral("I--"));
    // preencheNovo fills the fields of a new item, after which focus is expected on cmdIncluir.
    preencheNovo();
    EXPECT_EQ(QApplication::focusWidget(), ui().cmdIncluir);
    // The server date is read before the click, so the expected rows use the same yyyyMMdd text
    // that is stored.
    const QString hoje = DataHoraServidor().toString(QStringLiteral("yyyyMMdd"));
    clica(ui().cmdIncluir);

    // If any box appeared, its texts are streamed into the failure output.
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('\n')).toStdString();
    // linhasItem gives one row count per table, comma-joined; "1,1,1,1,1" means exactly one row in
    // each of the five.
    EXPECT_EQ(linhasItem(QStringLiteral("AD-ACUCAR1KG")), QStringLiteral("1,1,1,1,1"));
    EXPECT_EQ(le(QStringLiteral("SELECT AITCD_DESCRICAO, AITCD_COD_PONTE, AITCD_UNID_MEDIDA, AITCD_STS_DOCUM, AITCD_COMMC_CODE, "
                                "AITCD_SUBSTITUIDO, AITCD_DESC_EMB FROM ENGAITCD WHERE AITCD_COD_ITEM = 'AD-ACUCAR1KG    '")),
              QStringLiteral("ACUCAR REFINADO 1 KG,PONTE-1,UN,AT,ALIM,,PALETE"));
    // Weight is compared as a Decimal: 1500 units at scale 3 is 1,500.
    EXPECT_EQ(Decimal::deValor(banco().openRecordset(QStringLiteral("SELECT AITCD_PESO FROM ENGAITCD WHERE AITCD_COD_ITEM = 'AD-ACUCAR1KG    '")).value(0)),
              Decimal::deUnidades(1500, 3));
    // The buyer, coordinator and planner of the commodity code; the fixed defaults.
    EXPECT_EQ(le(QStringLiteral("SELECT AITDT_EMPRESA, AITDT_UNIDADE, AITDT_PROCEDENCIA, AITDT_COMPRADOR, AITDT_COORDENADOR FROM ENGAITDT "
                                "WHERE AITDT_COD_ITEM = 'AD-ACUCAR1KG    '")),
              QStringLiteral("01,01,N,COMPRADOR1,COORDENA1"));
    // Fields not typed get fixed values: the pallet comes back zero-padded to four digits, and the
    // inventory date comes back as eight zeros.
    EXPECT_EQ(le(QStringLiteral("SELECT APEST_PALLET, APEST_PLANEJADOR, APEST_USA_LOCAL, APEST_DATA_ULT_INV, APEST_ANTECIPACAO, "
                                "APEST_TEMPO_LT_ECO, APEST_LOCALIZACAO FROM ADMAPEST WHERE APEST_COD_ITEM = 'AD-ACUCAR1KG    '")),
              QStringLiteral("0060,PLANEJA1,N,00000000,0000,N,"));
    // AVITM_ULT_ATUALIZA takes the date of the insert.
    EXPECT_EQ(le(QStringLiteral("SELECT AVITM_ESPECIE, AVITM_EMBALAGEM, AVITM_RECO_ESP_ICM, AVITM_ULT_ATUALIZA FROM VNDAVITM "
                                "WHERE AVITM_COD_ITEM = 'AD-ACUCAR1KG    '")),
              QStringLiteral("CX,0012,N,") + hoje);
    EXPECT_EQ(le(QStringLiteral("SELECT ADFIT_FAM_VENDA, ADFIT_COD_EXTERNO, ADFIT_COD_BARRAS FROM VNDADFIT WHERE ADFIT_COD_ITEM = 'AD-ACUCAR1KG    '")),
              QStringLiteral("MERCEARIA,EXT-9,7891000100103"));
    const QString logado = le(QStringLiteral("SELECT ALOGI_EMPRESA, ALOGI_UNIDADE, ALOGI_MATRICULA, ALOGI_DATA, ALOGI_OPERACAO FROM LOGALOGI "
                                             "WHERE ALOGI_COD_ITEM = 'AD-ACUCAR1KG    '"));
    EXPECT_EQ(logado, QStringLiteral("01,01,DEMO,") + hoje + QStringLiteral(",I"));
    // ALOGI_HORA is checked only for its length of 10 characters and its four trailing zeros.
    const QString hora = le(QStringLiteral("SELECT ALOGI_HORA FROM LOGALOGI WHERE ALOGI_COD_ITEM = 'AD-ACUCAR1KG    '"));
    EXPECT_EQ(hora.size(), 10);
    EXPECT_TRUE(hora.endsWith(QStringLiteral("0000")));

    // The fields keep the item; navigation back on, maintenance off until the next Enter.
    EXPECT_EQ(ui().txtDescrição->text().trimmed(), QStringLiteral("ACUCAR REFINADO 1 KG"));
    EXPECT_EQ(QApplication::focusWidget(), ui().txtCódigoItem);
    EXPECT_EQ(manutencao(), QStringLiteral("---"));
    EXPECT_TRUE(navegacaoLigada());

    // "Log de &Operações" shows that row.
    QString titulo, linha;
    // The callback runs on the next frmGridLogItem shown, so its checks happen while the dialog
    // opened by cmdLog is up, and Escape closes it.
    test::NoProximoDialogo<frmGridLogItem>([&](frmGridLogItem &v) {
        // The dialog fills asynchronously, so nothing is read until preenchimentoPendente turns
        // false.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !v.preenchimentoPendente(); }));
        titulo = v.windowTitle();
        const Grade &g = v.grade();
        // Columns 0, 2 and 3 of the first data row are the date, the operation and the
        // registration.
        linha = QStringList{g.textMatrix(1, 0), g.textMatrix(1, 2), g.textMatrix(1, 3)}.join(QLatin1Char(','));
        // Two rows means the title plus the one log row written by the insert.
        EXPECT_EQ(g.rows(), 2);
        QTest::keyClick(&v, Qt::Key_Escape);
    });
    clica(ui().cmdLog);
    EXPECT_EQ(titulo, QStringLiteral("Log de Operações do Código de Item"));
    // hoje.mid(6, 2) is the day, mid(4, 2) the month and left(4) the year, giving the grid's
    // dd/MM/yyyy form.
    EXPECT_EQ(linha, hoje.mid(6, 2) + QLatin1Char('/') + hoje.mid(4, 2) + QLatin1Char('/') + hoje.left(4) + QStringLiteral(",I,DEMO"));

    // The item window's area is made active again after the dialog closes, so later clicks and
    // typing reach it.
    area->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));

    // Deleting it removes the five rows and logs "E"; the window is cleared.
    procura(QStringLiteral("AD-ACUCAR1KG"));
    ASSERT_EQ(manutencao(), QStringLiteral("-AE"));
    clica(ui().cmdExcluir);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(linhasItem(QStringLiteral("AD-ACUCAR1KG")), QStringLiteral("0,0,0,0,0"));
    EXPECT_EQ(log(QStringLiteral("AD-ACUCAR1KG")).count(QLatin1Char('E')), 1);
    EXPECT_EQ(log(QStringLiteral("AD-ACUCAR1KG")).count(QLatin1Char('I')), 1);
    EXPECT_TRUE(ui().txtCódigoItem->text().isEmpty());
    EXPECT_TRUE(ui().txtDescrição->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), ui().txtCódigoItem);
    EXPECT_EQ(fins, 0);
}

TEST_F(ItemGravacao, AnInsertUpdatesTheSalesAndFiscalRowsThatAlreadyExist)
{
    // Sales and fiscal rows are seeded for a code with no engineering row, so the window still
    // treats it as new.
    itens::RegistroItem antigo = test::ItemExemplo(QStringLiteral("AD-ACUCAR1KG"));
    antigo.especie = QStringLiteral("FD");
    antigo.quantidade = Decimal(6);
    antigo.familiaVendas = QStringLiteral("LIMPEZA");
    banco().execute(itens::InsereVendas(antigo, {QStringLiteral("01"), QStringLiteral("01")}, QStringLiteral("20200101")));
    banco().execute(itens::InsereFiscal(antigo));

    procura(QStringLiteral("AD-ACUCAR1KG"));
    ASSERT_EQ(manutencao(), QStringLiteral("I--"));
    preencheNovo();
    clica(ui().cmdIncluir);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(linhasItem(QStringLiteral("AD-ACUCAR1KG")), QStringLiteral("1,1,1,1,1"));
    // Package kind and count changed, the rest of the sales row as it was.
    EXPECT_EQ(le(QStringLiteral("SELECT AVITM_ESPECIE, AVITM_EMBALAGEM, AVITM_ULT_ATUALIZA FROM VNDAVITM WHERE AVITM_COD_ITEM = 'AD-ACUCAR1KG    '")),
              QStringLiteral("CX,0012,20200101"));
    // The fiscal row takes the new family, external code and barcode, and ADFIT_DESCRICAO is left
    // empty.
    EXPECT_EQ(le(QStringLiteral("SELECT ADFIT_FAM_VENDA, ADFIT_COD_EXTERNO, ADFIT_COD_BARRAS, ADFIT_DESCRICAO FROM VNDADFIT "
                                "WHERE ADFIT_COD_ITEM = 'AD-ACUCAR1KG    '")),
              QStringLiteral("MERCEARIA,EXT-9,7891000100103,"));
    // Gross weight 1020 units at scale 3, that is 1,020.
    EXPECT_EQ(Decimal::deValor(banco().openRecordset(QStringLiteral("SELECT ADFIT_PESO_BRUTO FROM VNDADFIT WHERE ADFIT_COD_ITEM = 'AD-ACUCAR1KG    '")).value(0)),
              Decimal::deUnidades(1020, 3));
    // A single "I" is logged, although two existing rows were updated.
    EXPECT_EQ(log(QStringLiteral("AD-ACUCAR1KG")), QStringLiteral("I"));
}

TEST_F(ItemGravacao, AChangeInsertsMissingRowsAndKeepsTheBuyersOfExistingOnes)
{
    // AD-FEIJAO1KG loses its engineering and stock-planning rows; AD-ARROZ5KG keeps its own but
    // they name another buyer, coordinator and planner than its commodity code.
    banco().execute(QStringLiteral("DELETE FROM ENGAITDT WHERE AITDT_COD_ITEM = 'AD-FEIJAO1KG    '"));
    banco().execute(QStringLiteral("DELETE FROM ADMAPEST WHERE APEST_COD_ITEM = 'AD-FEIJAO1KG    '"));
    banco().execute(QStringLiteral("UPDATE ENGAITDT SET AITDT_COMPRADOR = 'ANTIGO', AITDT_COORDENADOR = 'ANTIGO' WHERE AITDT_COD_ITEM = 'AD-ARROZ5KG     '"));
    banco().execute(QStringLiteral("UPDATE ADMAPEST SET APEST_PLANEJADOR = 'ANTIGO' WHERE APEST_COD_ITEM = 'AD-ARROZ5KG     '"));

    // Each case pairs a code with the expected engineering and stock-planning rows as comma-joined
    // text.
    struct Caso {
        const char *codigo;
        const char *engenharia;
        const char *planejamento;
    };
    for (const Caso &c : {Caso{"AD-FEIJAO1KG", "I,COMPRADOR1,COORDENA1", "0030,PLANEJA1,N,00000000"},
                          Caso{"AD-ARROZ5KG", "I,ANTIGO,ANTIGO", "0030,ANTIGO,S,00000000"}}) {
        SCOPED_TRACE(c.codigo);
        // Messages are cleared so each case checks only its own messages.
        msgs.clear();
        // Focus is set explicitly so the second search does not depend on where the first case
        // left it.
        foca(ui().txtCódigoItem);
        procura(QString::fromLatin1(c.codigo));
        ASSERT_EQ(manutencao(), QStringLiteral("-AE"));
        confirma(ui().txtProcedencia, QStringLiteral("I"));
        confirma(ui().txtPallet, QStringLiteral("30"));
        digita(ui().txtDescrição, QStringLiteral("NOVA DESCRICAO"));
        clica(ui().cmdAlterar);
        EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('\n')).toStdString();
        // The code is padded to the stored 16 characters for the raw SQL literals.
        const QString cod = QString::fromLatin1(c.codigo).leftJustified(16, QLatin1Char(' '));
        EXPECT_EQ(linhasItem(QString::fromLatin1(c.codigo)), QStringLiteral("1,1,1,1,1"));
        EXPECT_EQ(le(QStringLiteral("SELECT AITCD_DESCRICAO FROM ENGAITCD WHERE AITCD_COD_ITEM = '%1'").arg(cod)), QStringLiteral("NOVA DESCRICAO"));
        EXPECT_EQ(le(QStringLiteral("SELECT AITDT_PROCEDENCIA, AITDT_COMPRADOR, AITDT_COORDENADOR FROM ENGAITDT WHERE AITDT_COD_ITEM = '%1'").arg(cod)),
                  QString::fromLatin1(c.engenharia));
        EXPECT_EQ(le(QStringLiteral("SELECT APEST_PALLET, APEST_PLANEJADOR, APEST_USA_LOCAL, APEST_DATA_ULT_INV FROM ADMAPEST WHERE APEST_COD_ITEM = '%1'").arg(cod)),
                  QString::fromLatin1(c.planejamento));
        // Only the last entry is checked, since the log already holds earlier operations for the
        // demo items.
        EXPECT_TRUE(log(QString::fromLatin1(c.codigo)).endsWith(QLatin1Char('A')));
        EXPECT_EQ(QApplication::focusWidget(), ui().txtCódigoItem);
        EXPECT_TRUE(navegacaoLigada());
    }
}

TEST_F(ItemGravacao, AFieldRefusedByTheCheckOfAllFieldsWritesNothing)
{
    procura(QStringLiteral("AD-ACUCAR1KG"));
    preencheNovo();
    digita(ui().txtArea, QStringLiteral("-1"));   // typed, no Enter
    // The apostrophe is blanked during normalisation, as the field text checked below shows.
    digita(ui().txtCódigoExterno, QStringLiteral("EXT'9"));
    clica(ui().cmdIncluir);
    // Only the first refused field is reported (the area of -1), and focus is moved to it.
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Valor inválido, verifique e corrija")});
    EXPECT_EQ(QApplication::focusWidget(), ui().txtArea);
    EXPECT_EQ(linhasItem(QStringLiteral("AD-ACUCAR1KG")), QStringLiteral("0,0,0,0,0"));
    EXPECT_TRUE(log(QStringLiteral("AD-ACUCAR1KG")).isEmpty());
    EXPECT_TRUE(navegacaoLigada());
    // The free texts were normalised before the checks: apostrophes blanked, padded.
    EXPECT_EQ(ui().txtCódigoExterno->text(), QStringLiteral("EXT 9           "));
    // The description is padded to 55 characters.
    EXPECT_EQ(ui().txtDescrição->text().size(), 55);

    // A change refused the same way writes nothing either.
    msgs.clear();
    procura(QStringLiteral("AD-ARROZ5KG"));
    // An unregistered commodity code stops the change before the typed description is written.
    digita(ui().txtComcCode, QStringLiteral("NAOEXISTE"));
    digita(ui().txtDescrição, QStringLiteral("MUDADA"));
    clica(ui().cmdAlterar);
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Código de Commodity Code não cadastrado. Verifique e corrija")});
    EXPECT_EQ(QApplication::focusWidget(), ui().txtComcCode);
    EXPECT_EQ(le(QStringLiteral("SELECT AITCD_DESCRICAO FROM ENGAITCD WHERE AITCD_COD_ITEM = 'AD-ARROZ5KG     '")),
              QStringLiteral("ARROZ AGULHINHA TIPO 1 PACOTE 5 KG"));
    // The log keeps its demo entries, I|A|A, so the refused change added no A.
    EXPECT_EQ(log(QStringLiteral("AD-ARROZ5KG")), QStringLiteral("I|A|A"));
}

TEST_F(ItemGravacao, TheDeleteGuardRefusesAnItemWithReferences)
{
    struct Caso {
        const char *nome;
        const char *referencia;
    };
    // Each case adds one reference to LB-ESPONJA, either in another table or as a row under
    // company 02 or unit 02. Each one alone must block the delete.
    const Caso casos[] = {
        {"order line", "INSERT INTO ORDEMEXPNF (EMPRESA, UNIDADE, TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE, LINHA_OE, COD_ITEM, QUANTIDADE_OE) "
                       "VALUES ('01', '01      ', 'D', '00001', '0000000001', '01', 'LB-ESPONJA      ', 2)"},
        {"volume", "INSERT INTO ORDEMEXPVOL (EMPRESA, UNIDADE, TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE, NUMERO_VOLUME, COD_ITEM, QTD_VOLUME_OE) "
                   "VALUES ('01', '01      ', 'D', '00001', '0000000001', '00001', 'LB-ESPONJA      ', 2)"},
        {"service plan", "INSERT INTO VERATENDIMENTO (EMPRESA, UNIDADE, ATENDIMENTO, TIPO_DEPOSITANTE, DEPOSITANTE, COD_ITEM, QUANTIDADE, VOLUMES) "
                         "VALUES ('01', '01      ', '0000000001', 'D', '00001', 'LB-ESPONJA      ', 2, 0.5)"},
        {"service plan origin", "INSERT INTO VERATENDIMENTODET (EMPRESA, UNIDADE, ATENDIMENTO, TIPO_DEPOSITANTE, DEPOSITANTE, COD_ITEM, LOCALORIGEM, LOCALEXP, LOTE, QTD_LOCAL_LOTE) "
                                "VALUES ('01', '01      ', '0000000001', 'D', '00001', 'LB-ESPONJA      ', 'A01-02-01 ', '          ', '               ', 2)"},
        {"stock balance", "INSERT INTO ADMAESTQ (AESTQ_EMPRESA, AESTQ_UNIDADE, AESTQ_COD_ITEM, AESTQ_LOCALIZACAO, AESTQ_LOTE, AESTQ_QTD_ESTOQUE) "
                          "VALUES ('01', '01      ', 'LB-ESPONJA      ', 'Z09-09-09 ', '               ', 5)"},
        {"movement journal", "INSERT INTO ADMATRNS (ATRNS_EMPRESA, ATRNS_UNIDADE, ATRNS_COD_ITEM, ATRNS_DOCUMENTO, ATRNS_NUM_DOCUM, ATRNS_LOCALIZACAO, ATRNS_LOTE) "
                             "VALUES ('01', '01      ', 'LB-ESPONJA      ', 'MOV  ', '0000000001', 'Z09-09-09 ', '               ')"},
        {"destination of a transfer between items",
         "INSERT INTO ADMATRIT (ATRIT_EMPRESA, ATRIT_UNIDADE, ATRIT_COD_ITEM_O, ATRIT_DOCUMENTO_O, ATRIT_NUM_DOCUM_O, ATRIT_LOCAL_O, ATRIT_LOTE_O, ATRIT_COD_ITEM_D) "
         "VALUES ('01', '01      ', 'AD-ARROZ5KG     ', 'TRI  ', '0000000001', 'Z09-09-09 ', '               ', 'LB-ESPONJA      ')"},
        {"another company's engineering row",
         "INSERT INTO ENGAITDT (AITDT_EMPRESA, AITDT_UNIDADE, AITDT_COD_ITEM, AITDT_PROCEDENCIA) VALUES ('02', '01      ', 'LB-ESPONJA      ', 'N')"},
        {"another unit's sales row",
         "INSERT INTO VNDAVITM (AVITM_EMPRESA, AVITM_UNIDADE, AVITM_COD_ITEM, AVITM_ESPECIE) VALUES ('01', '02      ', 'LB-ESPONJA      ', 'CX  ')"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        msgs.clear();
        banco().execute(QString::fromLatin1(c.referencia));
        // Counts are taken after the reference is inserted, so rows added for another company or
        // unit appear in both counts.
        const QString antes = linhasItem(QStringLiteral("LB-ESPONJA"));
        foca(ui().txtCódigoItem);
        procura(QStringLiteral("LB-ESPONJA"));
        ASSERT_EQ(manutencao(), QStringLiteral("-AE"));
        clica(ui().cmdExcluir);
        // Exactly one message is expected, the Associadas text.
        EXPECT_EQ(msgs.texts(), QStringList{Associadas});
        EXPECT_EQ(linhasItem(QStringLiteral("LB-ESPONJA")), antes);
        EXPECT_TRUE(log(QStringLiteral("LB-ESPONJA")).isEmpty());
        EXPECT_TRUE(ui().txtCódigoItem->text().isEmpty());   // cleared after the refusal too
        EXPECT_TRUE(ui().txtDescrição->text().isEmpty());
        EXPECT_TRUE(navegacaoLigada());
        // Cleanup removes every reference the loop can add, so each case starts with one reference
        // only. ADMAESTQ is narrowed to the test location so the demo stock rows stay.
        for (const char *t : {"ORDEMEXPNF", "ORDEMEXPVOL", "VERATENDIMENTO", "VERATENDIMENTODET"})
            banco().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        banco().execute(QStringLiteral("DELETE FROM ADMAESTQ WHERE AESTQ_LOCALIZACAO = 'Z09-09-09 '"));
        for (const char *t : {"ADMATRNS", "ADMATRIT"})
            banco().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        banco().execute(QStringLiteral("DELETE FROM ENGAITDT WHERE AITDT_EMPRESA = '02'"));
        banco().execute(QStringLiteral("DELETE FROM VNDAVITM WHERE AVITM_UNIDADE = '02      '"));
    }
    EXPECT_EQ(fins, 0);
}

TEST_F(ItemGravacao, AFreeDeleteEmptiesTheFiveTablesAndLogsOneE)
{
    // References of other items or units count nothing.
    banco().execute(QStringLiteral("INSERT INTO ADMAESTQ (AESTQ_EMPRESA, AESTQ_UNIDADE, AESTQ_COD_ITEM, AESTQ_LOCALIZACAO, AESTQ_LOTE, AESTQ_QTD_ESTOQUE) "
                                   "VALUES ('01', '02      ', 'LB-ESPONJA      ', 'Z09-09-09 ', '               ', 4)"));
    // This order line is for AD-ARROZ5KG, and the stock row above is in unit 02.
    banco().execute(QStringLiteral("INSERT INTO ORDEMEXPNF (EMPRESA, UNIDADE, TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE, LINHA_OE, COD_ITEM) "
                                   "VALUES ('01', '01      ', 'D', '00001', '0000000001', '01', 'AD-ARROZ5KG     ')"));
    procura(QStringLiteral("LB-ESPONJA"));
    clica(ui().cmdExcluir);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(linhasItem(QStringLiteral("LB-ESPONJA")), QStringLiteral("0,0,0,0,0"));
    EXPECT_EQ(log(QStringLiteral("LB-ESPONJA")), QStringLiteral("E"));
    // The other item's five rows are untouched.
    EXPECT_EQ(linhasItem(QStringLiteral("AD-ARROZ5KG")), QStringLiteral("1,1,1,1,1"));
    EXPECT_TRUE(ui().txtCódigoItem->text().isEmpty());
    EXPECT_EQ(manutencao(), QStringLiteral("---"));
    EXPECT_TRUE(navegacaoLigada());
}

// Two stations: the window's connection gives up on a lock quickly; 'outra' is the other one.
class ItemDuasEstacoes : public test::JanelaItemTeste
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first so the session and its connection exist.
        JanelaItemTeste::SetUp();
        // The session's original connection becomes 'outra', and the window works on a new one
        // opened with Options{300}.
        outra = std::move(sessao().BancoDados);
        sessao().BancoDados = tdb->open(dao::Database::Options{300});
    }
    // Any transaction still open on 'outra' is rolled back and the connection closed before the
    // base TearDown, so its locks and uncommitted rows are gone by then.
    void TearDown() override
    {
        if (outra && outra->inTransaction())
            outra->rollback();
        outra.reset();
        JanelaItemTeste::TearDown();
    }
    // The other station's connection, owned by the fixture.
    std::unique_ptr<dao::Database> outra;
};

TEST_F(ItemDuasEstacoes, AChangeMeetingALockChangesNoneOfTheThreeRowsAndLogsNothing)
{
    procura(QStringLiteral("AD-ARROZ5KG"));
    // Counts are read before the other station takes its lock.
    const QString antes = linhasItem(QStringLiteral("AD-ARROZ5KG"));
    dao::Transaction escopo_outra(*outra);   // the other station holds the item's row until the rollback below
    // The uncommitted update inside the scope holds a lock on AD-ARROZ5KG's ENGAITCD row.
    outra->execute(QStringLiteral("UPDATE ENGAITCD SET AITCD_COD_PONTE = 'DA OUTRA' WHERE AITCD_COD_ITEM = 'AD-ARROZ5KG     '"));
    // The edits touch the engineering, stock-planning and sales rows, so the checks below can show
    // that none of them changed.
    confirma(ui().txtProcedencia, QStringLiteral("I"));
    confirma(ui().txtPallet, QStringLiteral("30"));
    confirma(ui().txtQuantidade, QStringLiteral("24"));
    digita(ui().txtDescrição, QStringLiteral("DESTA"));
    clica(ui().cmdAlterar);
    EXPECT_EQ(msgs.texts(), QStringList{Bloqueado});
    EXPECT_EQ(fins, 0);
    // No transaction is left open on the window's connection after the refusal.
    EXPECT_FALSE(sessao().banco().inTransaction());
    EXPECT_TRUE(navegacaoLigada());
    // The other station's change is dropped before reading back, so the reads see committed values
    // only.
    outra->rollback();
    EXPECT_EQ(antes, QStringLiteral("1,1,1,1,1"));
    EXPECT_EQ(le(QStringLiteral("SELECT AITCD_DESCRICAO FROM ENGAITCD WHERE AITCD_COD_ITEM = 'AD-ARROZ5KG     '")),
              QStringLiteral("ARROZ AGULHINHA TIPO 1 PACOTE 5 KG"));
    EXPECT_EQ(le(QStringLiteral("SELECT AITDT_PROCEDENCIA FROM ENGAITDT WHERE AITDT_COD_ITEM = 'AD-ARROZ5KG     '")), QStringLiteral("N"));
    EXPECT_EQ(le(QStringLiteral("SELECT APEST_PALLET FROM ADMAPEST WHERE APEST_COD_ITEM = 'AD-ARROZ5KG     '")), QStringLiteral("0040"));
    // The change ended there: the sales row is untouched and no "A" was logged.
    EXPECT_EQ(le(QStringLiteral("SELECT AVITM_EMBALAGEM FROM VNDAVITM WHERE AVITM_COD_ITEM = 'AD-ARROZ5KG     '")), QStringLiteral("0006"));
    // The log still holds only its demo entries.
    EXPECT_EQ(log(QStringLiteral("AD-ARROZ5KG")), QStringLiteral("I|A|A"));
}

TEST_F(ItemDuasEstacoes, BothStationsInsertOneCodeAndTheSecondIsWarned)
{
    procura(QStringLiteral("AD-ACUCAR1KG"));
    ASSERT_EQ(manutencao(), QStringLiteral("I--"));
    preencheNovo();
    // The other station writes the same code after this window has already entered insert mode, so
    // the clash shows up only at the insert.
    test::InsereItem(*outra, test::ItemExemplo(QStringLiteral("AD-ACUCAR1KG")));
    clica(ui().cmdIncluir);
    EXPECT_EQ(msgs.texts(), QStringList{Duplicado});
    EXPECT_EQ(fins, 0);
    EXPECT_TRUE(navegacaoLigada());
    // The rows found are the other station's: ItemExemplo's description and package count, and an
    // empty external code.
    EXPECT_EQ(le(QStringLiteral("SELECT AITCD_DESCRICAO FROM ENGAITCD WHERE AITCD_COD_ITEM = 'AD-ACUCAR1KG    '")),
              QStringLiteral("ITEM DE TESTE AD-ACUCAR1KG"));
    EXPECT_EQ(le(QStringLiteral("SELECT AVITM_EMBALAGEM FROM VNDAVITM WHERE AVITM_COD_ITEM = 'AD-ACUCAR1KG    '")), QStringLiteral("0012"));
    EXPECT_EQ(le(QStringLiteral("SELECT ADFIT_COD_EXTERNO FROM VNDADFIT WHERE ADFIT_COD_ITEM = 'AD-ACUCAR1KG    '")), QString());
    EXPECT_TRUE(log(QStringLiteral("AD-ACUCAR1KG")).isEmpty());

    // The program goes on: another new code is inserted.
    msgs.clear();
    foca(ui().txtCódigoItem);
    procura(QStringLiteral("AD-SAL1KG"));
    preencheNovo();
    clica(ui().cmdIncluir);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(linhasItem(QStringLiteral("AD-SAL1KG")), QStringLiteral("1,1,1,1,1"));
    EXPECT_EQ(log(QStringLiteral("AD-SAL1KG")), QStringLiteral("I"));
}

}   // namespace
