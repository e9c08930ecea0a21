// The item register against what the rest of the program holds: the delete guard's counts of the
// item's references (balances, journal, orders, volumes, service plans), numbers typed too wide
// for any field, and a change of an item another station deleted meanwhile.

#include "JanelaItemTeste.h"
#include "NumerosDigitados.h"

#include "masterdata/Itens.h"
#include "stock/Bloqueios.h"
#include "stock/PostoEstoque.h"
#include "stock/Transferencia.h"

using namespace zq;
using zq::test::digita;
using zq::test::foca;

namespace {

class ItemGuardas : public test::JanelaItemTeste
{
protected:
    // The item's references as the delete guard counts them.
    long long referencias(const char *item, const char *unidade = "01      ")
    {
        dao::Recordset rs = banco().openRecordset(
            QStringLiteral("SELECT SUM(NRO_REG_TABELA) AS TITULOS FROM VIEWDELITEM WHERE CODIGOEMP = '01' AND CODIGOUNIDADE = '%1' "
                           "AND CODIGOITEM = '%2'")
                .arg(QLatin1String(unidade), QString::fromLatin1(item).leftJustified(16, QLatin1Char(' '))));
        return rs.isEmpty() || rs.isNull(QStringLiteral("TITULOS")) ? 0 : Decimal::deValor(rs.value(QStringLiteral("TITULOS"))).textoSQL(0).toLongLong();
    }
    QString estoque(const char *item)
    {
        return le(QStringLiteral("SELECT AESTQ_LOCALIZACAO, AESTQ_LOTE, AESTQ_QTD_ESTOQUE FROM ADMAESTQ WHERE AESTQ_COD_ITEM = '%1' "
                                 "ORDER BY AESTQ_LOCALIZACAO, AESTQ_LOTE")
                      .arg(QString::fromLatin1(item).leftJustified(16, QLatin1Char(' '))));
    }
};

TEST_F(ItemGuardas, AnItemWithStockIsNotDeletedAndItsStockRowsStay)
{
    const QString antes = estoque("AD-ARROZ5KG");
    ASSERT_FALSE(antes.isEmpty());
    EXPECT_GT(referencias("AD-ARROZ5KG"), 0);
    procura(QStringLiteral("AD-ARROZ5KG"));
    ASSERT_EQ(manutencao(), QStringLiteral("-AE"));
    clica(ui().cmdExcluir);
    EXPECT_EQ(msgs.texts(), QStringList{Associadas});
    EXPECT_EQ(linhasItem(QStringLiteral("AD-ARROZ5KG")), QStringLiteral("1,1,1,1,1"));
    EXPECT_EQ(estoque("AD-ARROZ5KG"), antes);
    EXPECT_EQ(log(QStringLiteral("AD-ARROZ5KG")), QStringLiteral("I|A|A"));
    EXPECT_TRUE(navegacaoLigada());
    EXPECT_EQ(fins, 0);
}

TEST_F(ItemGuardas, TheViewCountsEveryTableThatNamesTheItemInItsCompanyAndUnit)
{
    const char *const item = "'LB-ESPONJA      '";
    struct Caso {
        const char *tabela;
        const char *insercao;   // %1: the item
    };
    const Caso casos[] = {
        {"balance", "INSERT INTO ADMAESTQ (AESTQ_EMPRESA, AESTQ_UNIDADE, AESTQ_COD_ITEM, AESTQ_LOCALIZACAO, AESTQ_LOTE, AESTQ_QTD_ESTOQUE) "
                    "VALUES ('01', '01      ', %1, 'Z09-09-09 ', '               ', 5)"},
        {"journal", "INSERT INTO ADMATRNS (ATRNS_EMPRESA, ATRNS_UNIDADE, ATRNS_COD_ITEM, ATRNS_DOCUMENTO, ATRNS_NUM_DOCUM, ATRNS_LOCALIZACAO, ATRNS_LOTE) "
                    "VALUES ('01', '01      ', %1, 'MOV  ', '0000000001', 'Z09-09-09 ', '               ')"},
        {"location transfer", "INSERT INTO ADMATRNF (ATRNF_EMPRESA, ATRNF_UNIDADE, ATRNF_COD_ITEM, ATRNF_DOCUMENTO_O, ATRNF_NUM_DOCUM_O, ATRNF_LOCAL_O, ATRNF_LOTE_O) "
                              "VALUES ('01', '01      ', %1, 'TRL  ', '0000000001', 'Z09-09-09 ', '               ')"},
        {"item transfer, origin", "INSERT INTO ADMATRIT (ATRIT_EMPRESA, ATRIT_UNIDADE, ATRIT_COD_ITEM_O, ATRIT_DOCUMENTO_O, ATRIT_NUM_DOCUM_O, ATRIT_LOCAL_O, ATRIT_LOTE_O, ATRIT_COD_ITEM_D) "
                                  "VALUES ('01', '01      ', %1, 'TRI  ', '0000000001', 'Z09-09-09 ', '               ', 'AD-ARROZ5KG     ')"},
        {"item transfer, destination", "INSERT INTO ADMATRIT (ATRIT_EMPRESA, ATRIT_UNIDADE, ATRIT_COD_ITEM_O, ATRIT_DOCUMENTO_O, ATRIT_NUM_DOCUM_O, ATRIT_LOCAL_O, ATRIT_LOTE_O, ATRIT_COD_ITEM_D) "
                                       "VALUES ('01', '01      ', 'AD-ARROZ5KG     ', 'TRI  ', '0000000002', 'Z09-09-09 ', '               ', %1)"},
        {"movement note", "INSERT INTO ADMATROB (ATROB_EMPRESA, ATROB_UNIDADE, ATROB_COD_ITEM, ATROB_DOCUMENTO, ATROB_NUM_DOCUM, ATROB_LOCALIZACAO, ATROB_LOTE, ATROB_LINHA) "
                          "VALUES ('01', '01      ', %1, 'MOV  ', '0000000001', 'Z09-09-09 ', '               ', '01')"},
        {"order line", "INSERT INTO ORDEMEXPNF (EMPRESA, UNIDADE, TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE, LINHA_OE, COD_ITEM) "
                       "VALUES ('01', '01      ', 'D', '00001', '0000099999', '01', %1)"},
        {"volume", "INSERT INTO ORDEMEXPVOL (EMPRESA, UNIDADE, TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE, NUMERO_VOLUME, COD_ITEM) "
                   "VALUES ('01', '01      ', 'D', '00001', '0000099999', '00001', %1)"},
        {"service plan", "INSERT INTO VERATENDIMENTO (EMPRESA, UNIDADE, ATENDIMENTO, TIPO_DEPOSITANTE, DEPOSITANTE, COD_ITEM) "
                         "VALUES ('01', '01      ', '0000099999', 'D', '00001', %1)"},
        {"service plan origin", "INSERT INTO VERATENDIMENTODET (EMPRESA, UNIDADE, ATENDIMENTO, TIPO_DEPOSITANTE, DEPOSITANTE, COD_ITEM, LOCALORIGEM, LOTE) "
                                "VALUES ('01', '01      ', '0000099999', 'D', '00001', %1, 'Z09-09-09 ', '               ')"},
    };
    EXPECT_EQ(referencias("LB-ESPONJA"), 0);
    long long esperado = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tabela);
        banco().execute(QString::fromLatin1(c.insercao).arg(QLatin1String(item)));
        EXPECT_EQ(referencias("LB-ESPONJA"), ++esperado);
    }
    // Another unit's or another company's rows count there, not here; the item's own rows and its
    // log are no references.
    banco().execute(QStringLiteral("INSERT INTO ADMAESTQ (AESTQ_EMPRESA, AESTQ_UNIDADE, AESTQ_COD_ITEM, AESTQ_LOCALIZACAO, AESTQ_LOTE, AESTQ_QTD_ESTOQUE) "
                                   "VALUES ('01', '02      ', 'LB-ESPONJA      ', 'Z09-09-09 ', '               ', 5)"));
    banco().execute(QStringLiteral("INSERT INTO ADMAESTQ (AESTQ_EMPRESA, AESTQ_UNIDADE, AESTQ_COD_ITEM, AESTQ_LOCALIZACAO, AESTQ_LOTE, AESTQ_QTD_ESTOQUE) "
                                   "VALUES ('02', '01      ', 'LB-ESPONJA      ', 'Z09-09-09 ', '               ', 5)"));
    banco().execute(QStringLiteral("INSERT INTO LOGALOGI (ALOGI_EMPRESA, ALOGI_UNIDADE, ALOGI_MATRICULA, ALOGI_DATA, ALOGI_HORA, ALOGI_OPERACAO, ALOGI_COD_ITEM) "
                                   "VALUES ('01', '01      ', 'DEMO', '20240101', '1200000000', 'I', 'LB-ESPONJA      ')"));
    EXPECT_EQ(referencias("LB-ESPONJA"), esperado);
    EXPECT_EQ(referencias("LB-ESPONJA", "02      "), 1);
}

TEST_F(ItemGuardas, NumbersTooWideForAFieldAreRefusedWithTheFieldsMessage)
{
    procura(QStringLiteral("AD-ARROZ5KG"));
    const QString decimal = QStringLiteral("Valor inválido, verifique e corrija");
    const QString contagem = QStringLiteral("Quantidade inválida, verifique e corrija");
    // Every weight, volume and area field shares one check, the pallet and package counts another.
    const std::pair<QLineEdit *, QString> campos[] = {
        {ui().txtPesoEstq, decimal}, {ui().txtPesoBruto, decimal}, {ui().txtPallet, contagem}, {ui().txtQuantidade, contagem},
    };
    for (const auto &[campo, mensagem] : campos) {
        for (const QString &t : test::NumerosLongos()) {
            SCOPED_TRACE((campo->objectName() + QLatin1Char(' ') + t).toStdString());
            msgs.clear();
            foca(campo);
            confirma(campo, t);
            // Only values that the field holds pass: the leading-zero "1", the long decimals of
            // "1,999..." (rounded at the field's places), and what a field of few characters
            // keeps of the typing.
            if (!msgs.shown.isEmpty()) {
                EXPECT_EQ(msgs.texts(), QStringList{mensagem});
            } else {
                EXPECT_TRUE(t.startsWith(QLatin1Char('0')) || t.startsWith(QStringLiteral("1,")) || campo->maxLength() < 15)
                    << campo->text().toStdString();
            }
        }
    }
    EXPECT_EQ(fins, 0);
    // The window goes on: a change with sound numbers is written.
    msgs.clear();
    foca(ui().txtPesoBruto);
    confirma(ui().txtPesoBruto, QStringLiteral("5,1"));
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('\n')).toStdString();
}

// Two stations: the other one deletes the item this one shows, then this one changes it.
class ItemApagadoPorOutra : public test::JanelaItemTeste
{
protected:
    void SetUp() override
    {
        JanelaItemTeste::SetUp();
        outra = tdb->open();
    }
    void TearDown() override
    {
        outra.reset();
        JanelaItemTeste::TearDown();
    }
    std::unique_ptr<dao::Database> outra;
};

TEST_F(ItemApagadoPorOutra, AChangeOfAnItemDeletedMeanwhileSaysItIsNotRegisteredAndTheWindowGoesOn)
{
    procura(QStringLiteral("LB-ESPONJA"));
    ASSERT_EQ(manutencao(), QStringLiteral("-AE"));
    {
        dao::Transaction t(*outra);
        for (const QString &sql : itens::Exclusoes(QStringLiteral("LB-ESPONJA      "), {QStringLiteral("01"), QStringLiteral("01")}))
            outra->execute(sql);
        t.commit();
    }
    confirma(ui().txtPallet, QStringLiteral("30"));
    digita(ui().txtDescrição, QStringLiteral("MUDADA"));
    clica(ui().cmdAlterar);
    EXPECT_EQ(msgs.texts(), QStringList{itens::TextoItemNaoCadastrado});
    EXPECT_EQ(fins, 0);
    EXPECT_FALSE(sessao().banco().inTransaction());
    EXPECT_EQ(linhasItem(QStringLiteral("LB-ESPONJA")), QStringLiteral("0,0,0,0,0"));
    EXPECT_TRUE(log(QStringLiteral("LB-ESPONJA")).isEmpty());
    EXPECT_TRUE(navegacaoLigada());

    // The window goes on: the code, found new now, is inserted again.
    msgs.clear();
    foca(ui().txtCódigoItem);
    procura(QStringLiteral("LB-ESPONJA"));
    EXPECT_EQ(manutencao(), QStringLiteral("I--"));
    preencheNovo();
    clica(ui().cmdIncluir);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(linhasItem(QStringLiteral("LB-ESPONJA")), QStringLiteral("1,1,1,1,1"));
}


// Two stations, a posting and a delete of the same item: the other station transfers rice into
// the sponge (a transfer between items, on a connection of its own) while this one deletes the
// sponge. Exactly one of them goes through, and no stock is left under an item that is gone.
class ItemEPostagem : public ItemApagadoPorOutra
{
protected:
    const QString Esponja = QStringLiteral("LB-ESPONJA      ");
    ResultadoPostagem transfere(const PostoEstoque &b)
    {
        return TransfereEstoque(b, QStringLiteral("01"), QStringLiteral("AD-ARROZ5KG"), QStringLiteral("A-01-01"),
                                QStringLiteral("L2024-0117"), Decimal(3), QStringLiteral("A-01-02"), Esponja,
                                programa::TransferenciaItens);
    }
    // "location,quantity" of every balance of the sponge.
    QString estoqueEsponja()
    {
        QStringList out;
        dao::Recordset rs = banco().openRecordset(
            QStringLiteral("SELECT AESTQ_LOCALIZACAO, AESTQ_QTD_ESTOQUE FROM ADMAESTQ WHERE AESTQ_COD_ITEM = '%1'").arg(Esponja));
        for (; !rs.eof(); rs.moveNext())
            out << rs.text(0).trimmed() + QLatin1Char(',') + Decimal::deValor(rs.value(1)).arredondado(3).textoSQL(3);
        return out.join(QLatin1Char('|'));
    }
    // The lock rows that name the items of the transfer, whoever holds them.
    QString bloqueios()
    {
        return le(QStringLiteral("SELECT COUNT(*) FROM GRLALOCK WHERE ALOCK_CHAVE_ARQ IN ('%1', '%2')")
                      .arg(ChaveBloqueioItem(Esponja), ChaveBloqueioItem(QStringLiteral("AD-ARROZ5KG"))));
    }
};

// The posting holds the sponge (its lock taken, the origin read, nothing written yet) when this
// station's "&Excluir" comes: the delete is refused, the posting ends, the stock names an item
// that exists.
TEST_F(ItemEPostagem, ADeleteWhileAPostingHoldsTheItemIsRefusedAndThePostingEnds)
{
    const QString linhas = linhasItem(QStringLiteral("LB-ESPONJA"));
    procura(QStringLiteral("LB-ESPONJA"));
    ASSERT_EQ(manutencao(), QStringLiteral("-AE"));
    PostoEstoque b(*outra, QStringLiteral("01"), QStringLiteral("OUTRO"), tdb->serverKind());
    bool excluiu = false;
    b.observador = [&](PassoPostagem passo, const QString &) {
        if (passo != PassoPostagem::AposLeituraOrigem || excluiu)
            return;
        excluiu = true;
        clica(ui().cmdExcluir);
    };
    EXPECT_EQ(transfere(b), ResultadoPostagem::Postado);
    ASSERT_TRUE(excluiu);
    EXPECT_EQ(msgs.texts(), QStringList{Associadas});
    EXPECT_EQ(fins, 0);
    EXPECT_EQ(linhasItem(QStringLiteral("LB-ESPONJA")), linhas);
    EXPECT_EQ(estoqueEsponja(), QStringLiteral("A-01-02,3.000"));
    EXPECT_EQ(bloqueios(), QStringLiteral("0"));
    EXPECT_TRUE(navegacaoLigada());
}

// The delete holds the sponge when the posting comes: the posting is refused as a locked item,
// the delete ends, and no stock names the sponge.
TEST_F(ItemEPostagem, APostingWhileTheDeleteHoldsTheItemIsRefusedAndTheDeleteEnds)
{
    PostoEstoque b(*outra, QStringLiteral("01"), QStringLiteral("OUTRO"), tdb->serverKind());
    const QString arroz = le(QStringLiteral("SELECT AESTQ_QTD_ESTOQUE FROM ADMAESTQ WHERE AESTQ_COD_ITEM = 'AD-ARROZ5KG     ' "
                                            "AND AESTQ_LOCALIZACAO = 'A-01-01   '"));
    ResultadoPostagem postagem = ResultadoPostagem::Erro;
    const itens::DesfechoExclusao d = itens::ExcluiItem(banco(), Esponja, {QStringLiteral("01"), QStringLiteral("01      ")},
                                                        sessao().MatriculaUsuario, [&] { postagem = transfere(b); });
    EXPECT_EQ(d, itens::DesfechoExclusao::Excluido);
    EXPECT_EQ(postagem, ResultadoPostagem::ItemBloqueado);
    EXPECT_EQ(msgs.texts(), QStringList{TextoItemBloqueado});
    EXPECT_EQ(linhasItem(QStringLiteral("LB-ESPONJA")), QStringLiteral("0,0,0,0,0"));
    EXPECT_TRUE(estoqueEsponja().isEmpty());
    EXPECT_EQ(le(QStringLiteral("SELECT AESTQ_QTD_ESTOQUE FROM ADMAESTQ WHERE AESTQ_COD_ITEM = 'AD-ARROZ5KG     ' "
                                "AND AESTQ_LOCALIZACAO = 'A-01-01   '")),
              arroz);
    EXPECT_EQ(bloqueios(), QStringLiteral("0"));
    EXPECT_EQ(fins, 0);
}

// A suite server whose GRLALOCK lacks its unique key takes the delete's lock row beside another
// station's: the delete counts the item's rows, gives its own back and deletes nothing.
TEST_F(ItemEPostagem, WithoutTheLockTablesKeyADeleteBesideAnotherStationsLockGivesWay)
{
    tdb->runSql(banco(), QStringLiteral("DROP TABLE GRLALOCK;\n"
                                        "CREATE TABLE GRLALOCK (ALOCK_ARQUIVO VARCHAR(20) NOT NULL, ALOCK_CHAVE_ARQ CHAR(80) NOT NULL, "
                                        "ALOCK_MATRICULA CHAR(15) NOT NULL, ALOCK_PROGRAMA CHAR(40) NOT NULL);\n"));
    ASSERT_FALSE(TravasComChaveUnica(banco()));
    outra->execute(InsercaoBloqueioItem(Esponja, QStringLiteral("OUTRO"), programa::TransferenciaItens).sql());
    const QString linhas = linhasItem(QStringLiteral("LB-ESPONJA"));
    bool depois = false;
    const itens::DesfechoExclusao d = itens::ExcluiItem(banco(), Esponja, {QStringLiteral("01"), QStringLiteral("01      ")},
                                                        sessao().MatriculaUsuario, [&] { depois = true; });
    EXPECT_EQ(d, itens::DesfechoExclusao::Bloqueado);
    EXPECT_FALSE(depois);
    EXPECT_EQ(linhasItem(QStringLiteral("LB-ESPONJA")), linhas);
    EXPECT_EQ(le(QStringLiteral("SELECT ALOCK_MATRICULA FROM GRLALOCK")).trimmed(), QStringLiteral("OUTRO"));
    EXPECT_EQ(bloqueios(), QStringLiteral("1"));
}

}   // namespace
