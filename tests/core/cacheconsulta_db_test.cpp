// The company-name and delivery-address look-ups read for many keys at once (ObtemNomesEmpresas,
// ObtemEnderecosEntrega) answer what the single look-ups answer, key by key; a consult's cache
// reads the keys of its records beforehand in a few statements and then answers every row,
// found or not, without another.

#include "TestDb.h"

#include "core/db/Sessao.h"
#include "core/lookups/CacheConsulta.h"
#include "core/lookups/Consultas.h"
#include "platform/Erro.h"

#include <QStringList>

#include <array>
#include <string>
#include <vector>

using namespace zq;

namespace {

// Clients 00001 (two alternative addresses, the second stored as "2 "), 00002 (an apostrophe in
// its names), 00003 (no alternative address) and 00004 (no names, no address); a depositor and a
// carrier 00001; an alternative address of client 00009, which has no partner row.
const char *const kParceiros = R"SQL(
INSERT INTO SUPAEMPR (AEMPR_TIPO, AEMPR_CODIGO, AEMPR_CGC, AEMPR_CPF, AEMPR_RAZAO_SOCIAL, AEMPR_NOME_ABREV, AEMPR_RUA_AV, AEMPR_NRO, AEMPR_COMPL, AEMPR_BAIRRO_DIST, AEMPR_CEP, AEMPR_CIDADE, AEMPR_ESTADO) VALUES ('C', '00001', '039027715000173', '00000000000', 'SUPERMERCADOS BOA COMPRA LTDA', 'BOA COMPRA', 'RUA VOLUNTÁRIOS DA PÁTRIA', 45, 'LOJA A', 'BOTAFOGO', 22270000, 'RIO DE JANEIRO', 'RJ');
INSERT INTO SUPAEMPR (AEMPR_TIPO, AEMPR_CODIGO, AEMPR_CGC, AEMPR_CPF, AEMPR_RAZAO_SOCIAL, AEMPR_NOME_ABREV, AEMPR_RUA_AV, AEMPR_NRO, AEMPR_COMPL, AEMPR_BAIRRO_DIST, AEMPR_CEP, AEMPR_CIDADE, AEMPR_ESTADO) VALUES ('C', '00002', '012345678000199', '00000000000', 'COMERCIAL D''ÁVILA LTDA', 'D''ÁVILA', 'RUA D''AJUDA', 7, '', 'CENTRO', 1001000, 'SÃO PAULO', 'SP');
INSERT INTO SUPAEMPR (AEMPR_TIPO, AEMPR_CODIGO, AEMPR_CGC, AEMPR_CPF, AEMPR_RAZAO_SOCIAL, AEMPR_NOME_ABREV, AEMPR_RUA_AV, AEMPR_NRO, AEMPR_COMPL, AEMPR_BAIRRO_DIST, AEMPR_CEP, AEMPR_CIDADE, AEMPR_ESTADO) VALUES ('C', '00003', '000000000000000', '52998224725', 'MARIA APARECIDA DOS SANTOS', 'MARIA APARECIDA', 'RUA CHILE', 22, 'APTO 301', 'CENTRO', 40020000, 'SALVADOR', 'BA');
INSERT INTO SUPAEMPR (AEMPR_TIPO, AEMPR_CODIGO) VALUES ('C', '00004');
INSERT INTO SUPAEMPR (AEMPR_TIPO, AEMPR_CODIGO, AEMPR_RAZAO_SOCIAL, AEMPR_NOME_ABREV, AEMPR_CIDADE, AEMPR_ESTADO) VALUES ('D', '00001', 'DISTRIBUIDORA PAULISTA DE ALIMENTOS LTDA', 'DIST. PAULISTA', 'SÃO PAULO', 'SP');
INSERT INTO SUPAEMPR (AEMPR_TIPO, AEMPR_CODIGO, AEMPR_RAZAO_SOCIAL, AEMPR_NOME_ABREV, AEMPR_CIDADE, AEMPR_ESTADO) VALUES ('T', '00001', 'RODOBRAS TRANSPORTES LTDA', 'RODOBRAS', 'CAMPINAS', 'SP');
INSERT INTO SUPAENDR (AENDR_TIPO_EMPR, AENDR_CODIGO, AENDR_NUM_ENDER, AENDR_RUA_AV, AENDR_NRO, AENDR_COMPL, AENDR_BAIRRO_DIST, AENDR_CEP, AENDR_CIDADE, AENDR_ESTADO, AENDR_CGC, AENDR_CPF) VALUES ('C', '00001', '01', 'AV. ERNANI DO AMARAL PEIXOTO', 467, 'LOJA 2', 'CENTRO', 24020072, 'NITERÓI', 'RJ', '039027715000254', '00000000000');
INSERT INTO SUPAENDR (AENDR_TIPO_EMPR, AENDR_CODIGO, AENDR_NUM_ENDER, AENDR_RUA_AV, AENDR_NRO, AENDR_COMPL, AENDR_BAIRRO_DIST, AENDR_CEP, AENDR_CIDADE, AENDR_ESTADO, AENDR_CGC, AENDR_CPF) VALUES ('C', '00001', '2 ', 'RUA DA ASSEMBLEIA', 10, '', 'CENTRO', 20011901, 'RIO DE JANEIRO', 'RJ', '039027715000335', '00000000000');
INSERT INTO SUPAENDR (AENDR_TIPO_EMPR, AENDR_CODIGO, AENDR_NUM_ENDER, AENDR_RUA_AV, AENDR_CIDADE, AENDR_ESTADO) VALUES ('C', '00009', '01', 'RUA SEM DONO', 'ORFÃ', 'MG');
)SQL";

// Every field of an address, to compare two answers at once.
std::string campos(const EnderecoEntregaT &e)
{
    return QStringList({e.CGC, e.CPF, e.Rua, e.Numero, e.Complemento, e.Bairro, e.Cep, e.Cidade, e.UF})
        .join(QLatin1Char('|'))
        .toStdString();
}

// Codes as callers hand them: found, missing, padded, short, with an apostrophe, empty.
const QStringList kCodigos = {QStringLiteral("00001"), QStringLiteral("00002"), QStringLiteral("00003"),
                              QStringLiteral("00004"), QStringLiteral("00009"), QStringLiteral("00001 "),
                              QStringLiteral("1"),     QStringLiteral("0000'"), QStringLiteral("00001' OR '1'='1"),
                              QString(),               QStringLiteral("00002")};

class BuscaEmLoteTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        tdb->runSql(*db, QString::fromUtf8(kParceiros));
        sessao().ServidorDados = tdb->serverKind();
        sessao().BancoDados = std::move(db);
    }

    void TearDown() override
    {
        sessao().limpa();
        DbTest::TearDown();
    }

    // The snapshot of a consult: one row per (client, address number, carrier), in that order.
    static dao::Recordset registros(const std::vector<std::array<const char *, 3>> &linhas)
    {
        QStringList selects;
        for (const auto &[cliente, endereco, transportadora] : linhas)
            selects << QStringLiteral("SELECT 'C' AS TIPO_CLIENTE, '%1' AS CLIENTE, '%2' AS END_ENTR_PEDIDO, "
                                      "'T' AS TIPO_TRANS, '%3' AS TRANSPORTADORA")
                           .arg(QString::fromLatin1(cliente), QString::fromLatin1(endereco), QString::fromLatin1(transportadora));
        return sessao().banco().openRecordset(selects.join(QStringLiteral(" UNION ALL ")));   // sql-check: safe, the test's own texts
    }
};

}   // namespace

TEST_F(BuscaEmLoteTest, NomesComoOsDaConsultaUmAUm)
{
    struct Caso {
        const char *tipo, *opcao;
    };
    for (const Caso c : {Caso{"C", "R"}, Caso{"C", ""}, Caso{"D", "R"}, Caso{"T", "A"}, Caso{"X", "R"}})
        for (const int porLeitura : {2, CodigosPorLeitura}) {
            SCOPED_TRACE(std::string(c.tipo) + "/" + c.opcao + "/" + std::to_string(porLeitura));
            const QString tipo = QString::fromLatin1(c.tipo), opcao = QString::fromLatin1(c.opcao);
            const QHash<QString, QString> lote = ObtemNomesEmpresas(tipo, kCodigos, opcao, porLeitura);
            for (const QString &codigo : kCodigos) {
                const QString um = ObtemNomeEmpresa(tipo, codigo, opcao);
                EXPECT_EQ(lote.value(codigo), um) << codigo.toStdString();
                EXPECT_EQ(lote.contains(codigo), !um.isEmpty()) << codigo.toStdString();
            }
        }
    // The apostrophe of a stored name comes back as stored.
    EXPECT_EQ(ObtemNomesEmpresas(QStringLiteral("C"), {QStringLiteral("00002")}, QStringLiteral("A")).value(QStringLiteral("00002")),
              QStringLiteral("D'ÁVILA"));
}

TEST_F(BuscaEmLoteTest, EnderecosComoOsDaConsultaUmAUm)
{
    QList<QPair<QString, QString>> pedidos;
    for (const QString &codigo : kCodigos)
        for (const char *numero : {"01", "2", "2 ", "03", "00", ""})
            pedidos.append({codigo, QString::fromLatin1(numero)});
    for (const int porLeitura : {2, CodigosPorLeitura}) {
        SCOPED_TRACE(porLeitura);
        const QHash<QPair<QString, QString>, EnderecoEntregaT> lote = ObtemEnderecosEntrega(QStringLiteral("C"), pedidos, porLeitura);
        int achados = 0;
        for (const auto &p : pedidos) {
            SCOPED_TRACE((p.first + QLatin1Char('/') + p.second).toStdString());
            sessao().EnderecoEntrega.Cidade = QStringLiteral("antes");
            const bool um = ObtemEnderecoEntrega(QStringLiteral("C"), p.first, p.second);
            ASSERT_EQ(lote.contains(p), um);
            if (um) {
                ++achados;
                EXPECT_EQ(campos(lote.value(p)), campos(sessao().EnderecoEntrega));
            }
        }
        // 00001 in both spellings, 00002 (twice), 00003 and 00004, at any number: an alternative
        // address or the own row.
        EXPECT_EQ(achados, 6 * 6);
    }
    // Another type's partners are not the clients'.
    EXPECT_TRUE(ObtemEnderecosEntrega(QStringLiteral("D"), {{QStringLiteral("00002"), QStringLiteral("00")}}).isEmpty());
}

TEST_F(BuscaEmLoteTest, OCacheLeAsChavesDoInstantaneoEmPoucosComandos)
{
    // Clients found and missing, the same client on several rows and at several addresses;
    // carriers found and missing.
    dao::Recordset rs = registros({{"00001", "01", "00001"},
                                   {"00002", "00", "00002"},
                                   {"00001", "2", "00001"},
                                   {"00009", "01", "00001"},
                                   {"00003", "05", "00001"},
                                   {"00004", "00", ""},
                                   {"00001", "01", "00001"},
                                   {"00008", "00", "00003"}});
    const std::vector<BuscaColunas> buscas = {
        {QStringLiteral("TIPO_CLIENTE"), QStringLiteral("CLIENTE")},
        {QStringLiteral("TIPO_CLIENTE"), QStringLiteral("CLIENTE"), QStringLiteral("END_ENTR_PEDIDO")},
        {QStringLiteral("TIPO_TRANS"), QStringLiteral("TRANSPORTADORA")},
        {QStringLiteral("TIPO_TRANS"), QStringLiteral("TRANSPORTADORA"), {}, QStringLiteral("AC")},   // left to the rows
        {QStringLiteral("NAO_HA"), QStringLiteral("CLIENTE")},                                         // not in the records
    };
    CacheConsulta cache;
    const long antes = LeiturasDeEmpresas();
    cache.antecipa(rs, buscas);
    // The clients' and the carriers' names, the clients' own rows and their alternative addresses.
    EXPECT_EQ(LeiturasDeEmpresas() - antes, 4);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.text(QStringLiteral("CLIENTE")), QStringLiteral("00001"));   // left on the first row

    struct Resposta {
        QString cliente, transportadora;
        bool achou;
        std::string endereco;
    };
    std::vector<Resposta> doCache;
    for (; !rs.eof(); rs.moveNext()) {
        const QString t = rs.text(QStringLiteral("TIPO_CLIENTE")), c = rs.text(QStringLiteral("CLIENTE"));
        Resposta r{cache.nomeEmpresa(t, c), cache.nomeEmpresa(QStringLiteral("T"), rs.text(QStringLiteral("TRANSPORTADORA"))), false, {}};
        sessao().EnderecoEntrega.Cidade = QStringLiteral("antes");
        r.achou = cache.enderecoEntrega(t, c, rs.text(QStringLiteral("END_ENTR_PEDIDO")));
        r.endereco = campos(sessao().EnderecoEntrega);
        doCache.push_back(r);
    }
    EXPECT_EQ(LeiturasDeEmpresas() - antes, 4) << "a row read again";

    // The same answers as the look-ups one by one, the empty fields of an address not found included.
    size_t k = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++k) {
        const QString t = rs.text(QStringLiteral("TIPO_CLIENTE")), c = rs.text(QStringLiteral("CLIENTE"));
        SCOPED_TRACE(c.toStdString());
        EXPECT_EQ(doCache[k].cliente, ObtemNomeEmpresa(t, c, QStringLiteral("R")));
        EXPECT_EQ(doCache[k].transportadora, ObtemNomeEmpresa(QStringLiteral("T"), rs.text(QStringLiteral("TRANSPORTADORA")), QStringLiteral("R")));
        EXPECT_EQ(doCache[k].achou, ObtemEnderecoEntrega(t, c, rs.text(QStringLiteral("END_ENTR_PEDIDO"))));
        EXPECT_EQ(doCache[k].endereco, campos(sessao().EnderecoEntrega));
    }
    EXPECT_EQ(doCache[1].cliente, QStringLiteral("COMERCIAL D'ÁVILA LTDA"));
    EXPECT_NE(doCache[2].endereco.find("RUA DA ASSEMBLEIA"), std::string::npos);   // the address "2 "
    EXPECT_NE(doCache[4].endereco.find("SALVADOR"), std::string::npos);            // no address 05: its own
    EXPECT_FALSE(doCache[3].achou);                                                        // an address without its partner

    // A key not foreseen is read by its own look-up, once, found or not.
    const long depois = LeiturasDeEmpresas();
    EXPECT_EQ(cache.nomeEmpresa(QStringLiteral("D"), QStringLiteral("00001")), QStringLiteral("DISTRIBUIDORA PAULISTA DE ALIMENTOS LTDA"));
    EXPECT_EQ(cache.nomeEmpresa(QStringLiteral("D"), QStringLiteral("00007")), QString());
    EXPECT_FALSE(cache.enderecoEntrega(QStringLiteral("D"), QStringLiteral("00007"), QStringLiteral("00")));
    EXPECT_EQ(LeiturasDeEmpresas() - depois, 3);
    EXPECT_EQ(cache.nomeEmpresa(QStringLiteral("D"), QStringLiteral("00001")), QStringLiteral("DISTRIBUIDORA PAULISTA DE ALIMENTOS LTDA"));
    EXPECT_EQ(cache.nomeEmpresa(QStringLiteral("D"), QStringLiteral("00007")), QString());
    EXPECT_FALSE(cache.enderecoEntrega(QStringLiteral("D"), QStringLiteral("00007"), QStringLiteral("00")));
    EXPECT_EQ(LeiturasDeEmpresas() - depois, 3);

    // A new consult reads again; the keys already answered are not read a second time.
    cache.limpa();
    rs.moveFirst();
    cache.antecipa(rs, buscas);
    cache.antecipa(rs, buscas);
    EXPECT_EQ(LeiturasDeEmpresas() - depois, 3 + 4);
}

TEST_F(BuscaEmLoteTest, UmaLeituraQueFalhaLevantaOErro)
{
    dao::Recordset rs = registros({{"00001", "01", "00001"}});
    sessao().banco().execute(QStringLiteral("DROP TABLE SUPAENDR"));
    CacheConsulta cache;
    EXPECT_THROW(cache.antecipa(rs, {{QStringLiteral("TIPO_CLIENTE"), QStringLiteral("CLIENTE"), QStringLiteral("END_ENTR_PEDIDO")}}),
                 ErroExecucao);
    EXPECT_THROW(cache.enderecoEntrega(QStringLiteral("C"), QStringLiteral("00001"), QStringLiteral("01")), ErroExecucao);
}
