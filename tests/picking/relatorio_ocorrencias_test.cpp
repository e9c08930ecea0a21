// The occurrence report of the order import on the recorder: the header on 110 columns, the
// line kinds and their totals, the page breaks.

#include "picking/RelatorioOcorrencias.h"

#include "core/db/Sessao.h"

#include <gtest/gtest.h>

using namespace zq;

static void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString Regua(110, QLatin1Char('-'));

class RelatorioOcorrenciasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sessao().limpa();
        sessao().NomeEmpresaLogada = QStringLiteral("ARMAZENS GERAIS TESTE LTDA");
        impressora().defineDestino(gravador);
    }
    void TearDown() override
    {
        impressora().descartaDocumento();
        impressora().defineDestino(nullptr);
        sessao().limpa();
    }

    RelatorioOcorrencias novo()
    {
        return RelatorioOcorrencias({QStringLiteral("2.1-. Importação de Ordens de Exp."), QStringLiteral("01      "),
                                     QStringLiteral("00001"), QStringLiteral("DISTRIBUIDORA PAULISTA")});
    }

    std::shared_ptr<GravadorImpressao> gravador = std::make_shared<GravadorImpressao>(60, 60);
};

// The header's six printed lines as the recorder lists them (blank lines print nothing).
void ConfereCabecalho(const QStringList &p, int pagina)
{
    ASSERT_GE(p.size(), 6);
    EXPECT_EQ(p[0], Regua);
    EXPECT_TRUE(p[1].startsWith(QStringLiteral("ZQ -2.1- ARMAZENS GERAIS TESTE LTDA"))) << p[1].toStdString();
    EXPECT_EQ(p[1].mid(94, 7), QStringLiteral("PÁGINA:"));
    EXPECT_EQ(p[1].mid(105), QStringLiteral("%1").arg(pagina, 5));
    EXPECT_TRUE(p[2].startsWith(QStringLiteral("VALIDAÇÃO DE IMPORTAÇÃO DE ORDENS DE EXPEDIÇÃO")));
    EXPECT_EQ(p[2].mid(88, 5), QStringLiteral("DATA:"));
    EXPECT_EQ(p[2].mid(94).size(), 16);
    EXPECT_EQ(p[3], QStringLiteral("UNIDADE: 01      ") + QString(3, QLatin1Char(' '))
                        + QStringLiteral("DEPOSITANTE: 00001 DISTRIBUIDORA PAULISTA"));
    EXPECT_EQ(p[4], QStringLiteral("OCORRENCIA"));
    EXPECT_EQ(p[5], Regua);
}

QStringList Resumo(int certos, int rejeitados)
{
    const auto linha = [](const char *rotulo, int n) { return QStringLiteral("    ") + QString::fromUtf8(rotulo) + QString::number(n); };
    return {Regua,
            linha("Total Arquivos Certos    :", certos),
            linha("Total Arquivos Errados   :", 0),
            linha("Total Arquivos Rejeitados:", rejeitados),
            linha("Total Arquivos Lidos     :", certos + rejeitados),
            Regua};
}

TEST_F(RelatorioOcorrenciasTest, ARunWithoutFilesPrintsTheHeaderAndZeroTotals)
{
    RelatorioOcorrencias r = novo();
    r.prepara();
    r.imprime(QString(), TipoOcorrencia::Fim);

    ASSERT_EQ(gravador->documentos.size(), 1);
    EXPECT_EQ(gravador->documentos[0].colunas, 110);
    const QList<QStringList> paginas = gravador->paginas();
    ASSERT_EQ(paginas.size(), 1);
    ConfereCabecalho(paginas[0], 1);
    EXPECT_EQ(paginas[0].mid(6), Resumo(0, 0));
    // The header starts one line below the top; the summary begins with a blank line.
    const QList<ItemPagina> itens = gravador->itens(0);
    EXPECT_DOUBLE_EQ(itens[0].linha, 1.0);
    ASSERT_GE(itens.size(), 8);
    EXPECT_TRUE(itens[6].regua);
    EXPECT_GE(itens[6].linha - itens[5].linha, 1.0);
    EXPECT_EQ(gravador->documentos[0].paginas.size(), 1);
}

TEST_F(RelatorioOcorrenciasTest, EventsAndFilesPrintInOrderAndOnlyFilesCount)
{
    RelatorioOcorrencias r = novo();
    r.prepara();
    r.imprime(QStringLiteral("Cliente não cadastrado: C-00099"), TipoOcorrencia::Mensagem);
    r.imprime(QStringLiteral("Erro no arquivo: /D/A.TXT Formato Invalido - Renomeado para .ERR"), TipoOcorrencia::Rejeitado);
    r.imprime(QStringLiteral("Arquivo /D/B.TXTProcessado "), TipoOcorrencia::Certo);
    r.imprime(QStringLiteral("Arquivo /D/C.TXTProcessado "), TipoOcorrencia::Certo);
    EXPECT_EQ(r.certos(), 2);
    EXPECT_EQ(r.rejeitados(), 1);
    EXPECT_TRUE(gravador->documentos.isEmpty());   // nothing leaves before the end of the run
    r.imprime(QString(), TipoOcorrencia::Fim);

    const QStringList p = gravador->paginas().value(0);
    ConfereCabecalho(p, 1);
    EXPECT_EQ(p.mid(6, 4), (QStringList{QStringLiteral("Cliente não cadastrado: C-00099"),
                                        QStringLiteral("Erro no arquivo: /D/A.TXT Formato Invalido - Renomeado para .ERR"),
                                        QStringLiteral("Arquivo /D/B.TXTProcessado"), QStringLiteral("Arquivo /D/C.TXTProcessado")}));
    EXPECT_EQ(p.mid(10), Resumo(2, 1));
}

TEST_F(RelatorioOcorrenciasTest, EveryPageStartsWithTheHeaderAndTheFirstHasNoFeedBeforeIt)
{
    // 20 lines a page, 9 of them the header: ten lines of events per page; the summary needs
    // ten lines more and opens the last page.
    gravador->defineLinhas(20, 20);
    RelatorioOcorrencias r = novo();
    r.prepara();
    EXPECT_EQ(r.linhasPorPagina(), 20);
    for (int i = 1; i <= 25; ++i)
        r.imprime(QStringLiteral("Mensagem %1").arg(i), TipoOcorrencia::Mensagem);
    r.imprime(QString(), TipoOcorrencia::Fim);

    const QList<QStringList> paginas = gravador->paginas();
    ASSERT_EQ(paginas.size(), 4);
    for (int n = 0; n < paginas.size(); ++n)
        ConfereCabecalho(paginas[n], n + 1);
    EXPECT_EQ(paginas[0].mid(6).size(), 10);
    EXPECT_EQ(paginas[0].value(6), QStringLiteral("Mensagem 1"));
    EXPECT_EQ(paginas[1].value(6), QStringLiteral("Mensagem 11"));
    EXPECT_EQ(paginas[2].mid(6), (QStringList{QStringLiteral("Mensagem 21"), QStringLiteral("Mensagem 22"), QStringLiteral("Mensagem 23"),
                                              QStringLiteral("Mensagem 24"), QStringLiteral("Mensagem 25")}));
    EXPECT_EQ(paginas[3].mid(6), Resumo(0, 0));
    EXPECT_DOUBLE_EQ(gravador->itens(0)[0].linha, 1.0);
}

}   // namespace
