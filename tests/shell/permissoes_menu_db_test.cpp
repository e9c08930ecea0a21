#include "SessaoTeste.h"

#include "shell/PermissoesMenu.h"

using namespace zq;

namespace {
class FuncoesConcedidasTest : public test::SessaoTeste
{
};
}   // namespace

TEST_F(FuncoesConcedidasTest, TheUsersGrantsInTheLoggedCompany)
{
    tdb->runSql(banco(),
                "INSERT INTO AUTORIZAMATRZ (CODIGOEMP, MATRICULA, FUNCAO) VALUES ('01', 'DEMO           ', '1       ');\n"
                "INSERT INTO AUTORIZAMATRZ (CODIGOEMP, MATRICULA, FUNCAO) VALUES ('01', 'DEMO           ', '111     ');\n"
                "INSERT INTO AUTORIZAMATRZ (CODIGOEMP, MATRICULA, FUNCAO) VALUES ('02', 'DEMO           ', '2       ');\n"
                "INSERT INTO AUTORIZAMATRZ (CODIGOEMP, MATRICULA, FUNCAO) VALUES ('01', 'OUTRO          ', '3       ');\n");
    EXPECT_EQ(FuncoesConcedidas(), QSet<QString>({QStringLiteral("1"), QStringLiteral("111")}));
    sessao().MatriculaUsuario = QStringLiteral("NINGUEM        ");
    EXPECT_TRUE(FuncoesConcedidas().isEmpty());
}
