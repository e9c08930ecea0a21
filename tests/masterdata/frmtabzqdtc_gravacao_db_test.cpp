// The partner register's writes on the demo database, typed and clicked: the quiet replay with
// the document rule, the insert and the change with their dates, the delete guard with the
// suite's tables, the delete of the partner with its rows in one transaction, the associated-
// data test, two stations, and the change history.

#include "JanelaEmpresaTeste.h"
#include "ChamadorTeste.h"

#include "core/forms/EstadoTelas.h"
#include "masterdata/Empresas.h"
#include "masterdata/frmGridLogSUP.h"
#include "platform/Dao.h"

using namespace zq;
using zq::test::digita;
using zq::test::foca;
using zq::test::Parceiro;
using zq::test::PartnerRegister;

namespace {

// The delete guard compares the whole message list with this one text, so it must match character
// for character, including the closing period.
const QString Recusada = QStringLiteral("Empresa não pode ser excluída, há registros associados a ela.");

// Extends PartnerRegister with a valid client's field values and direct reads of SUPAEMPR, so each
// test drives the window and then checks the stored row itself rather than the fields.
class PartnerWrites : public PartnerRegister
{
protected:
    // The fields of a client of São Paulo that passes every check (CNPJ given).
    void preencheCliente()
    {
        ui().txtStatus->setEditText(QStringLiteral("AT"));
        // The apostrophe in D'OESTE is kept in the field, and the insert test expects it to be
        // stored as a space.
        ui().txtRazaoSocial->setText(QStringLiteral("MERCADO D'OESTE LTDA"));
        ui().txtNomeAbrev->setText(QStringLiteral("MERCADO OESTE"));
        // The eight-digit postal code has a leading zero that the numeric column drops: the stored
        // value is 1310100.
        ui().txtCEP->defineValor(QStringLiteral("01310100"));
        ui().txtEndereço->setText(QStringLiteral("AV. PAULISTA"));
        ui().txtNro->setText(QStringLiteral("1000"));
        ui().txtCidade->setText(QStringLiteral("SÃO PAULO"));
        ui().txtEstado->setEditText(QStringLiteral("SP"));
        ui().txtPais->setEditText(QStringLiteral("BR"));
        ui().txtCGC->defineValor(QStringLiteral("11222333000181"));
        // The CPF is blanked so that only the CNPJ is given, which is the single-document case the
        // rule accepts for a Brazilian partner.
        ui().txtCPF->defineValor(QString());
        ui().txtInscriçãoEstadual->clear();
        ui().txtContaContabil->setText(QStringLiteral("1120100001"));
        // Typed as "1", the representative is stored zero-padded as "00001".
        ui().txtRepresentante->setText(QStringLiteral("1"));
        ui().txtTelefone1->setText(QStringLiteral("(11) 3333-4444"));
        ui().txtObservação->setText(QStringLiteral("NOVO"));
    }
    QString coluna(const QString &tipo, const QString &codigo, const QString &col)
    {
        const dao::Recordset rs = banco().openRecordset(
            QStringLiteral("SELECT %1 FROM SUPAEMPR WHERE AEMPR_TIPO = '%2' AND AEMPR_CODIGO = '%3'").arg(col, tipo, codigo));
        return rs.isEmpty() ? QStringLiteral("<none>") : rs.text(0);
    }
    // Takes a complete COUNT query and returns its first value as an int.
    int conta(const QString &sqlCount) { return banco().openRecordset(sqlCount).value(0).toInt(); }
    bool existe(const QString &tipo, const QString &codigo) { return coluna(tipo, codigo, QStringLiteral("AEMPR_TIPO")) != QLatin1String("<none>"); }
    // Builds today's date from DataHoraServidor in yyyyMMdd form, the text the date columns are
    // compared with.
    QString hojeBanco() { return DataHoraServidor().date().toString(QStringLiteral("yyyyMMdd")); }
};

TEST_F(PartnerWrites, ANewPartnerIsWrittenWithTheLookUpDateAndStaysShown)
{
    // Client 7 has no row in the demo data, so the look-up leaves only the first button enabled
    // ("I---").
    abre();
    procura(QStringLiteral("C"), QStringLiteral("7"));
    ASSERT_EQ(manutencao(), QStringLiteral("I---"));
    preencheCliente();
    clica(ui().cmdIncluir);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    EXPECT_EQ(fins, 0);

    const dao::Recordset rs = banco().openRecordset(QStringLiteral(
        "SELECT * FROM SUPAEMPR WHERE AEMPR_TIPO = 'C' AND AEMPR_CODIGO = '00007'"));
    ASSERT_FALSE(rs.isEmpty());
    // The fourteen typed CNPJ digits are stored as fifteen, padded on the left: "11222333000181"
    // becomes "011222333000181".
    EXPECT_EQ(rs.text(QStringLiteral("AEMPR_CGC")), QStringLiteral("011222333000181"));
    // The empty CPF is stored as eleven zeros, and AEMPR_CGC_CPF is blank for a company with a
    // CNPJ, unlike the "F" written in the document-rule cases.
    EXPECT_EQ(rs.text(QStringLiteral("AEMPR_CPF")), QStringLiteral("00000000000"));
    EXPECT_EQ(rs.text(QStringLiteral("AEMPR_CGC_CPF")), QStringLiteral(" "));
    EXPECT_EQ(rs.text(QStringLiteral("AEMPR_RAZAO_SOCIAL")).trimmed(), QStringLiteral("MERCADO D OESTE LTDA"));
    // DILI is two blanks on insert. The change test checks that a change keeps whatever value DILI
    // already has.
    EXPECT_EQ(rs.text(QStringLiteral("AEMPR_DILI")), QStringLiteral("  "));
    EXPECT_EQ(rs.text(QStringLiteral("AEMPR_REPR")), QStringLiteral("00001"));
    EXPECT_EQ(rs.value(QStringLiteral("AEMPR_NRO")).toInt(), 1000);
    EXPECT_EQ(rs.value(QStringLiteral("AEMPR_CEP")).toInt(), 1310100);
    EXPECT_EQ(rs.value(QStringLiteral("AEMPR_CEP_POSTAL")).toInt(), 0);
    // The phone is padded on the right to 20 characters: 14 typed characters plus 6 blanks.
    EXPECT_EQ(rs.text(QStringLiteral("AEMPR_FONE_CONT1")), QStringLiteral("(11) 3333-4444      "));
    EXPECT_EQ(rs.text(QStringLiteral("AEMPR_PAIS")), QStringLiteral("BR"));
    // Both the registration date and the last-change date take today's date on insert.
    EXPECT_EQ(rs.text(QStringLiteral("AEMPR_DT_CADASTRO")), hojeBanco());
    EXPECT_EQ(rs.text(QStringLiteral("AEMPR_DT_ULT_ATUAL")), hojeBanco());

    // The fields keep the new partner; its look-up opens change, delete and the addresses.
    EXPECT_EQ(ui().txtCódigoEmpresa->text(), QStringLiteral("00007"));
    EXPECT_EQ(ui().txtNomeAbrev->text().trimmed(), QStringLiteral("MERCADO OESTE"));
    EXPECT_EQ(manutencao(), QStringLiteral("----"));
    EXPECT_TRUE(ui().cmdNovaEmp->isEnabled());
    EXPECT_TRUE(ui().cmdAnterior->isEnabled());
    // Typing the code again triggers a new look-up. Because the partner now exists, change, delete
    // and the fourth button are enabled instead of insert.
    tecla(ui().txtCódigoEmpresa, QStringLiteral("7"));
    EXPECT_EQ(manutencao(), QStringLiteral("-AEO"));
}

TEST_F(PartnerWrites, TheDocumentRule)
{
    abre();
    // Each case gives a country, a CNPJ and a CPF, plus the single message expected, or nullptr
    // when the insert must succeed.
    const struct {
        const char *pais, *cnpj, *cpf, *mensagem;
    } casos[] = {
        {"BR", "", "", "CNPJ ou CPF deverá ser informado para a Empresa Nacional."},
        {"BR", "11222333000181", "52998224725", "Só CNPJ ou CPF deverá ser informado para a Empresa Nacional, não ambos."},
        {"BR", "", "52998224726", "CPF inválido"},
        {"AR", "", "", nullptr},                          // a foreign partner carries no document
        {"BR", "", "11144477735", nullptr},               // a person
    };
    // Each case uses a fresh code from 21 to 25, so the successful inserts never collide with each
    // other or with a refused case.
    int codigo = 20;
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.pais) + c.cnpj + "/" + c.cpf);
        const QString cod = QString::number(++codigo);
        procura(QStringLiteral("C"), cod);
        preencheCliente();
        ui().txtPais->setEditText(QString::fromLatin1(c.pais));
        ui().txtCGC->defineValor(QString::fromLatin1(c.cnpj));
        ui().txtCPF->defineValor(QString::fromLatin1(c.cpf));
        msgs.clear();
        clica(ui().cmdIncluir);
        // The key is built by prefixing "000", which gives five digits only because every code
        // here has two digits, e.g. "21" becomes "00021".
        const QString chave = QStringLiteral("000") + cod;
        if (c.mensagem) {
            EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_FALSE(existe(QStringLiteral("C"), chave));
            // Focus is expected on the CNPJ field when a CNPJ was typed or no CPF was typed,
            // otherwise on the CPF field. So both-empty and both-given stop at CNPJ, and the
            // bad-CPF case stops at CPF.
            EXPECT_EQ(foco(), *c.cnpj || !*c.cpf ? static_cast<QWidget *>(ui().txtCGC) : ui().txtCPF);
            EXPECT_TRUE(ui().cmdAnterior->isEnabled());   // the browse buttons come back
        } else {
            EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
            ASSERT_TRUE(existe(QStringLiteral("C"), chave));
            // The partner counts as a person when the case's CPF string is non-empty.
            const bool pessoa = *c.cpf;
            // Both accepted cases store "F" and a zero CNPJ. The foreign case also keeps only
            // zeros for the CPF, even though preencheCliente first typed a CNPJ.
            EXPECT_EQ(coluna(QStringLiteral("C"), chave, QStringLiteral("AEMPR_CGC_CPF")), QStringLiteral("F"));
            EXPECT_EQ(coluna(QStringLiteral("C"), chave, QStringLiteral("AEMPR_CGC")), QStringLiteral("000000000000000"));
            EXPECT_EQ(coluna(QStringLiteral("C"), chave, QStringLiteral("AEMPR_CPF")),
                      pessoa ? QStringLiteral("11144477735") : QStringLiteral("00000000000"));
        }
    }
    EXPECT_EQ(fins, 0);
}

TEST_F(PartnerWrites, AChangeWritesTheServerDateAndKeepsRegistrationDateAndDili)
{
    // DILI and an old change date are seeded so the test can tell that the change rewrote the date
    // but left DILI alone.
    sql(QStringLiteral("UPDATE SUPAEMPR SET AEMPR_DILI = 'XY', AEMPR_DT_ULT_ATUAL = '20200101' "
                       "WHERE AEMPR_TIPO = 'T' AND AEMPR_CODIGO = '00002';\n"));
    // The registration date is read before the window opens, so it can be compared after the
    // change.
    const QString cadastro = coluna(QStringLiteral("T"), QStringLiteral("00002"), QStringLiteral("AEMPR_DT_CADASTRO"));
    abre();
    procura(QStringLiteral("T"), QStringLiteral("2"));
    ASSERT_EQ(manutencao(), QStringLiteral("-AEO"));
    ui().txtNomeAbrev->setText(QStringLiteral("EXPRESSO SUL NOVO"));
    clica(ui().cmdAlterar);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    EXPECT_EQ(coluna(QStringLiteral("T"), QStringLiteral("00002"), QStringLiteral("AEMPR_NOME_ABREV")).trimmed(),
              QStringLiteral("EXPRESSO SUL NOVO"));
    // After the change, the last-change date is today's date while the registration date is the
    // one read beforehand.
    EXPECT_EQ(coluna(QStringLiteral("T"), QStringLiteral("00002"), QStringLiteral("AEMPR_DT_ULT_ATUAL")), hojeBanco());
    EXPECT_EQ(coluna(QStringLiteral("T"), QStringLiteral("00002"), QStringLiteral("AEMPR_DT_CADASTRO")), cadastro);
    EXPECT_EQ(coluna(QStringLiteral("T"), QStringLiteral("00002"), QStringLiteral("AEMPR_DILI")), QStringLiteral("XY"));
    // The window is cleared.
    EXPECT_TRUE(ui().txtNomeAbrev->text().isEmpty());
    // After a successful change, the window resets the code field to "00000" and disables the
    // maintenance buttons.
    EXPECT_EQ(ui().txtCódigoEmpresa->text(), QStringLiteral("00000"));
    EXPECT_EQ(manutencao(), QStringLiteral("----"));
}

// Depositor 00001 ships the demo order: a new CNPJ asks during entry and again at "&Alterar".
TEST_F(PartnerWrites, TheDocumentQuestionIsAskedAgainAtTheChangeAndNoStopsIt)
{
    // The CNPJ read before the change proves that the refused change wrote nothing.
    const QString antes = coluna(QStringLiteral("D"), QStringLiteral("00001"), QStringLiteral("AEMPR_CGC"));
    abre();
    procura(QStringLiteral("D"), QStringLiteral("1"));
    // The answers are consumed in order: Sim to the question raised by Enter in the CNPJ field,
    // then Nao to the confirmation raised by the change button.
    msgs.answers = {Resposta::Sim, Resposta::Nao};
    ui().txtCGC->defineValor(QStringLiteral("11222333000181"));
    foca(ui().txtCGC);
    enter();
    // Exactly one message follows Enter, and it starts with the associated-data text.
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_TRUE(msgs.shown[0].texto.startsWith(empresas::TextoDadosAssociados));
    clica(ui().cmdAlterar);
    ASSERT_EQ(msgs.shown.size(), 2);
    EXPECT_EQ(msgs.shown[1].tipo, TipoCaixa::Confirmacao);
    // With the second answer Nao, the stored CNPJ is unchanged and the browse buttons are enabled
    // again.
    EXPECT_EQ(coluna(QStringLiteral("D"), QStringLiteral("00001"), QStringLiteral("AEMPR_CGC")), antes);
    EXPECT_TRUE(ui().cmdAnterior->isEnabled());
    EXPECT_EQ(ui().txtCGC->valor(), QStringLiteral("11222333000181"));   // not cleared: nothing was written
}

// The guard: each table of the suite that names the partner, and the depositor's locations.
TEST_F(PartnerWrites, TheDeleteGuardCountsEveryTableThatNamesThePartner)
{
    // Each case has a partner type and code plus one insert that names that partner in a single
    // table. The T and C rows name the partner in the carrier and company columns of an order
    // whose depositor is D 00001. The GRLALOCA row names it only through the padded status text.
    const struct {
        const char *tipo, *codigo, *linha;
    } casos[] = {
        {"D", "00011", "INSERT INTO VIEWDELEMPR (TIPO_EMPRESA, COD_EMPRESA) VALUES ('D', '00011')"},
        {"D", "00012", "INSERT INTO CADTITULAR (TIPOEMPRESA, CODIGOEMPRESA) VALUES ('D', '00012')"},
        {"D", "00013", "INSERT INTO DOCUMENTOP (TIPOEMPRESA, CODIGOEMPRESA) VALUES ('D', '00013')"},
        {"D", "00014", "INSERT INTO DOCUMENTOR (TIPOEMPRESA, CODIGOEMPRESA) VALUES ('D', '00014')"},
        {"D", "00015", "INSERT INTO MOVIMENTOBANCO (TIPOEMPRESA, CODIGOEMPRESA) VALUES ('D', '00015')"},
        {"D", "00016", "INSERT INTO ATENDIMENTO (EMPRESA, UNIDADE, ATENDIMENTO, TIPO_DEPOSITANTE, DEPOSITANTE) "
                       "VALUES ('01', '01      ', '0000000001', 'D', '00016')"},
        {"D", "00017", "INSERT INTO ORDEMEXP (EMPRESA, UNIDADE, TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE) "
                       "VALUES ('01', '01      ', 'D', '00017', '0000000001')"},
        {"T", "00018", "INSERT INTO ORDEMEXP (EMPRESA, UNIDADE, TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE, TIPO_TRANS, "
                       "TRANSPORTADORA) VALUES ('01', '01      ', 'D', '00001', '0000000018', 'T', '00018')"},
        {"C", "00019", "INSERT INTO ORDEMEXP (EMPRESA, UNIDADE, TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE, TIPO_EMPRESA, "
                       "COD_EMPRESA) VALUES ('01', '01      ', 'D', '00001', '0000000019', 'C', '00019')"},
        {"D", "00020", "INSERT INTO GRLALOCA (ALOCA_EMPRESA, ALOCA_UNIDADE, ALOCA_LOCALIZACAO, ALOCA_DESC_STATUS) "
                       "VALUES ('01', '01      ', 'GUARDA01  ', 'D00020              ')"},
    };
    // Each case gets its own script: the partner row from Parceiro followed by the case's insert.
    for (const auto &c : casos)
        sql(Parceiro(c.tipo, c.codigo) + QString::fromLatin1(c.linha) + QStringLiteral(";\n"));
    abre();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.linha);
        // All partners are looked up one after another in the same open window, each from the
        // cleared state that the previous refusal left behind.
        procura(QString::fromLatin1(c.tipo), QString::fromLatin1(c.codigo));
        ASSERT_EQ(manutencao(), QStringLiteral("-AEO"));
        msgs.clear();
        clica(ui().cmdExcluir);
        EXPECT_EQ(msgs.texts(), QStringList{Recusada});
        EXPECT_TRUE(existe(QString::fromLatin1(c.tipo), QString::fromLatin1(c.codigo)));
        EXPECT_EQ(ui().txtCódigoEmpresa->text(), QStringLiteral("00000"));   // cleared after the message
        EXPECT_EQ(manutencao(), QStringLiteral("----"));
    }
    EXPECT_EQ(fins, 0);
}

// A free partner goes with its rows in the nine tables; tables this installation lacks (a guard
// view, one of the nine) are left out; another partner's rows stay.
TEST_F(PartnerWrites, AFreeDeleteClearsThePartnersRowsAndSkipsMissingTables)
{
    // Each entry gives a table, its type column and its code column. Every table receives one row
    // for each of the two partners.
    const QString tabelas[][3] = {
        {QStringLiteral("SUPAENDR"), QStringLiteral("AENDR_TIPO_EMPR"), QStringLiteral("AENDR_CODIGO")},
        {QStringLiteral("SUPAMAIL"), QStringLiteral("AMAIL_TIPO"), QStringLiteral("AMAIL_CODIGO")},
        {QStringLiteral("SUPADREP"), QStringLiteral("ADREP_TIPO"), QStringLiteral("ADREP_CODIGO")},
        {QStringLiteral("CPAAEMDF"), QStringLiteral("AEMDF_TIPO"), QStringLiteral("AEMDF_CODIGO")},
        {QStringLiteral("CREAEMDF"), QStringLiteral("AEMDF_TIPO"), QStringLiteral("AEMDF_CODIGO")},
        {QStringLiteral("VNDAEMFD"), QStringLiteral("AEMFD_TIPO"), QStringLiteral("AEMFD_CODIGO")},
        {QStringLiteral("VNDAEMDF"), QStringLiteral("AEMDF_TIPO"), QStringLiteral("AEMDF_CODIGO")},
        {QStringLiteral("PARAMDIRFEMP"), QStringLiteral("TIPOEMPRESA"), QStringLiteral("CODIGOEMPRESA")},
    };
    QString script = Parceiro("D", "00031") + Parceiro("D", "00032");
    for (const auto &t : tabelas) {
        // SUPAENDR also needs an address number, so its insert alone gets the extra column and the
        // value '01'.
        const QString extra = t[0] == QLatin1String("SUPAENDR") ? QStringLiteral(", AENDR_NUM_ENDER") : QString();
        const QString valor = t[0] == QLatin1String("SUPAENDR") ? QStringLiteral(", '01'") : QString();
        // Partner 00031 is the one deleted. Partner 00032 has identical rows and must keep all of
        // them.
        for (const char *codigo : {"00031", "00032"})
            script += QStringLiteral("INSERT INTO %1 (%2, %3%4) VALUES ('D', '%5'%6);\n")
                          .arg(t[0], t[1], t[2], extra, QLatin1String(codigo), valor);
    }
    // Dropping HISTCOBRANCA, the ninth table, and the guard view VIEWDELEMPR leaves the delete to
    // work without them. It must still succeed with no message.
    script += QStringLiteral("DROP TABLE HISTCOBRANCA;\nDROP TABLE VIEWDELEMPR;\n");
    sql(script);
    abre();
    procura(QStringLiteral("D"), QStringLiteral("31"));
    clica(ui().cmdExcluir);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    EXPECT_FALSE(existe(QStringLiteral("D"), QStringLiteral("00031")));
    EXPECT_TRUE(existe(QStringLiteral("D"), QStringLiteral("00032")));
    for (const auto &t : tabelas) {
        SCOPED_TRACE(t[0].toStdString());
        const QString n = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 'D' AND %3 = '%4'");
        // Each table must hold zero rows for the deleted partner and exactly one for the other
        // partner.
        EXPECT_EQ(conta(n.arg(t[0], t[1], t[2], QStringLiteral("00031"))), 0);
        EXPECT_EQ(conta(n.arg(t[0], t[1], t[2], QStringLiteral("00032"))), 1);
    }
    EXPECT_EQ(ui().txtCódigoEmpresa->text(), QStringLiteral("00000"));
    EXPECT_EQ(fins, 0);
}

// The associated-data test reads the suite's summary view when there is one, and the program's
// own tables with or without it; a count beyond 32 bits still counts.
TEST_F(PartnerWrites, AssociatedDataWithAndWithoutTheSummaryView)
{
    // The summary-view row carries the count 4294967296 (2^32), which reads as 0 if cut to 32
    // bits. The question must still be asked.
    sql(Parceiro("D", "00041") + QStringLiteral("INSERT INTO VIEWCRIEMPR (TIPO_EMPRESA, COD_EMPRESA, COD_REG_TABELA, "
                                                "NRO_REG_TABELA) VALUES ('D', '00041', 'NFE ', 4294967296);\n"));
    abre();
    // Looks up D 41 again, clears the messages, answers Nao in advance, types the CNPJ and presses
    // Enter, then returns whatever messages were shown.
    const auto muda = [&](const char *cnpj) {
        procura(QStringLiteral("D"), QStringLiteral("41"));
        msgs.clear();
        msgs.answers = {Resposta::Nao};
        ui().txtCGC->defineValor(QString::fromLatin1(cnpj));
        foca(ui().txtCGC);
        enter();
        return msgs.texts();
    };
    QStringList t = muda("11222333000181");
    ASSERT_EQ(t.size(), 1);
    // The message is the associated-data text followed by "\n\r" and the question. After Nao,
    // focus goes back to the type field.
    EXPECT_EQ(t[0], empresas::TextoDadosAssociados + QStringLiteral("\n\rConfirma a alteração? "));
    EXPECT_EQ(foco(), ui().txtTipoEmpresa);

    // With the view dropped and no other rows naming the partner, no question is asked and focus
    // moves on to the state registration field.
    sql(QStringLiteral("DROP TABLE VIEWCRIEMPR;\n"));
    EXPECT_TRUE(muda("11222333000181").isEmpty());
    EXPECT_EQ(foco(), ui().txtInscriçãoEstadual);

    // An order naming the partner as depositor is found through the program's own tables, so the
    // question returns without the view.
    sql(QStringLiteral("INSERT INTO ORDEMEXP (EMPRESA, UNIDADE, TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE) "
                       "VALUES ('01', '01      ', 'D', '00041', '0000000041');\n"));
    EXPECT_EQ(muda("11222333000181").size(), 1);
    EXPECT_EQ(fins, 0);
}

// Station B holds an uncommitted change of one of the partner's addresses: A's delete rolls
// everything back with the lock message and the partner keeps every row.
TEST_F(PartnerWrites, ALockAnywhereKeepsThePartnerWhole)
{
    sql(Parceiro("D", "00051") + QStringLiteral("INSERT INTO SUPAENDR (AENDR_TIPO_EMPR, AENDR_CODIGO, AENDR_NUM_ENDER) "
                                                "VALUES ('D', '00051', '01');\n"));
    // A 300 ms lock timeout makes a blocked write fail quickly instead of waiting.
    dao::Database::Options curta;
    curta.lockTimeoutMs = 300;
    // The window's session connection is replaced by one with the short timeout, so the delete it
    // runs gives up quickly.
    sessao().BancoDados = tdb->open(curta);
    abre();
    procura(QStringLiteral("D"), QStringLiteral("51"));
    {
        // Station B's connection and its transaction stay open until the end of this block, so the
        // click below happens while B still holds its change.
        auto b = tdb->open(curta);
        dao::Transaction t(*b);
        // B changes the partner's address row, and A's delete meets that row.
        b->execute(QStringLiteral("UPDATE SUPAENDR SET AENDR_COMPL = 'ESTACAO B' WHERE AENDR_TIPO_EMPR = 'D' AND AENDR_CODIGO = '00051'"));
        clica(ui().cmdExcluir);
        // The only message is the lock text; no refusal or success message appears.
        EXPECT_EQ(msgs.texts(), QStringList{TextoRegistroBloqueado});
    }
    // Once B is gone, the partner and its single address are still there: nothing of A's delete
    // remains.
    EXPECT_TRUE(existe(QStringLiteral("D"), QStringLiteral("00051")));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SUPAENDR WHERE AENDR_TIPO_EMPR = 'D' AND AENDR_CODIGO = '00051'")), 1);
    EXPECT_EQ(fins, 0);
}

// Both stations take the proposed code: the later insert gets the duplicate message and the
// earlier partner stays as it was written.
TEST_F(PartnerWrites, TwoStationsInsertTheProposedCode)
{
    abre();
    combo(ui().txtTipoEmpresa, QStringLiteral("C"));
    // The new-partner button writes a proposed code into the code field, and Enter then looks it
    // up and finds no row.
    clica(ui().cmdNovaEmp);
    const QString proposto = ui().txtCódigoEmpresa->text();
    enter();
    ASSERT_EQ(manutencao(), QStringLiteral("I---"));
    preencheCliente();
    // The proposed code is padded to five digits, e.g. "12" becomes "00012", the form used as the
    // stored key.
    const QString chave = QStringLiteral("%1").arg(proposto.toInt(), 5, 10, QLatin1Char('0'));
    {
        auto b = tdb->open();
        // Another connection inserts that key first. The Parceiro script has its trailing
        // whitespace trimmed and its last character dropped before it is run.
        b->execute(Parceiro("C", chave.toLatin1().constData()).trimmed().chopped(1));
    }
    clica(ui().cmdIncluir);
    EXPECT_EQ(msgs.texts(), QStringList{TextoRegistroDuplicado});
    EXPECT_EQ(fins, 0);
    // The row written by the other station, whose short name is "TESTE", is untouched by the
    // failed insert.
    EXPECT_EQ(coluna(QStringLiteral("C"), chave, QStringLiteral("AEMPR_NOME_ABREV")).trimmed(), QStringLiteral("TESTE"));
    EXPECT_EQ(ui().txtNomeAbrev->text().trimmed(), QStringLiteral("MERCADO OESTE"));   // the fields stay
}

// The history button works on the type and code as the fields hold them, without a look-up.
TEST_F(PartnerWrites, HistoryOfTheTypedKey)
{
    // One audit row is stored for T 00002.
    sql(QStringLiteral("INSERT INTO AUDAEMPR (TipoEmpresa, CodigoEmpresa, DataAtu, Operacao, ValorAnt, ValorPos, CodigoEmp, "
                       "RazaoSocial, DataCadastro, Usuario) VALUES ('T', '00002', '2024-05-06 10:11:12', 'ALTERACAO', "
                       "'A', 'B', '01', 'EXPRESSO SUL', '20160222', 'DEMO');\n"));
    abre();
    // The type and code are set without Enter, so no look-up runs before the history button is
    // clicked.
    ui().txtTipoEmpresa->setEditText(QStringLiteral("T"));
    ui().txtCódigoEmpresa->setText(QStringLiteral("00002"));
    bool aberto = false;
    int linhas = 0;
    // The handler runs on the next frmGridLogSUP that opens. It waits until filling ends, records
    // the row count and closes the dialog with reject.
    test::NoProximoDialogo<frmGridLogSUP>([&](frmGridLogSUP &v) {
        aberto = true;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !v.preenchimentoPendente(); }));
        linhas = v.ui.grdconsulta->rows();
        v.reject();
    });
    clica(ui().cmdLog);
    EXPECT_TRUE(aberto);
    EXPECT_EQ(telas().TituloConsulta, QStringLiteral("Log de Alterações no Cadastro da Empresa"));
    // The grid count includes the title row, as the address tests' loops from row 1 show, so 2
    // means the single audit row.
    EXPECT_EQ(linhas, 2);
    EXPECT_EQ(fins, 0);
}

}   // namespace
