#pragma once
// The function grants (AUTORIZAMATRZ) and the company access (PERMISSAOZ) apart from their
// windows: the statements and reads of the grant register, the copy of grants and the
// company-access register, and the SELECTs of their pick lists.
//
// AUTORIZAMATRZ: CODIGOEMP 2, MATRICULA 15, FUNCAO 8, DESCRICAO 30 (the observation), DATAATUAL
// (the day of the last write, without time), MATRATUAL 15 (who wrote it); key CODIGOEMP,
// MATRICULA, FUNCAO. A user without a row in a company may use every function there.
// PERMISSAOZ: CODIGOEMP 2, MATRICULA 15, DATAATUAL (may be null), MATRATUAL 15; key CODIGOEMP,
// MATRICULA. Every write stamps DATAATUAL with the server's date and MATRATUAL with the user of
// the login. Grants are always those of the login company.

#include "platform/Dao.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zq {

// The messages of the grant and company-access windows, in a namespace of their own: the login has
// texts of the same names.
namespace autorizacao {

inline const QString TextoMatriculaEmBranco = QStringLiteral("Matrícula inválida, não pode estar em branco");
inline const QString TextoUsuarioSemPermissao =
    QStringLiteral("Usuário não possui permissão para acessar o sistema, verifique e corrija");
inline const QString TextoFuncaoEmBranco = QStringLiteral("Função inválida, não pode estar em branco");
inline const QString TextoExcluirTodas =
    QStringLiteral("Todas as permissões da matrícula serão excluídas.\n\rConfirma a exclusão? ");
inline const QString TextoIntervaloInvertido =
    QStringLiteral("Matrícula inicial deverá ser menor ou igual a final. Verifique e corrija.");
inline const QString TextoSemDestinos =
    QStringLiteral("Não existem usuários com permissão de acesso ao sistema no intervalo informado.");
inline const QString TextoOrigemSemConcessoes = QStringLiteral("Matrícula origem não possui autorizações nesta empresa.");
inline const QString TextoEmpresaInvalida = QStringLiteral("Código de Empresa inválido. Corrija e tente novamente.");
inline const QString TextoEmpresaNaoCadastrada = QStringLiteral("Empresa não cadastrada, verifique e corrija");
inline const QString TextoAcessoExcluirAssociados =
    QStringLiteral("Permissão não pode ser excluída, há registros associados a ela");

}   // namespace autorizacao

// A typed user code as the tables key it: apostrophes blanked, upper case, blank-filled and cut
// to 15 ("ab" gives "AB" and 13 blanks).
QString ChaveMatricula(const QString &texto);
// A typed function code: apostrophes blanked, blank-filled and cut to 8, case kept.
QString ChaveConcessao(const QString &texto);
// A typed company code: apostrophes blanked, blank-filled and cut to 2 ("1" gives "1 ").
QString ChaveEmpresa(const QString &texto);

// The server's date of today, as every write stamps it.
QDate DataConcessao();

// --- grants of the login company
struct Concessao {
    QString matricula;
    QString funcao;
    QString observacao;
};

// The grant of user and function (columns FUNCAO, DESCRICAO).
QString LeituraConcessao(const QString &matricula, const QString &funcao);
// The grants of the user, those of codes the catalogue lacks included with empty description
// and module: CFUNCAO, DESCFUNCAO, OBSERVACAO, DATAATUAL, MATRATUAL, MODULO, by code.
QString LeituraGradeConcessoes(const QString &matricula);
// The count, aliased TITULOS, of the user's grants.
QString ContagemConcessoes(const QString &matricula);

QString InsercaoConcessao(const Concessao &c, const QDate &data);
QString AlteracaoConcessao(const Concessao &c, const QDate &data);   // observation, date, author
QString ExclusaoConcessao(const QString &matricula, const QString &funcao);
QString ExclusaoConcessoesUsuario(const QString &matricula);

// --- the copy of grants
// Active users (CODIGO) whose code lies between the bounds as given, the source excluded, by code.
QString LeituraDestinosCopia(const QString &inicial, const QString &final, const QString &origem);
// One insert-select of the source's grants into the target, dated 'data' and marked with the
// operator; 'soFaltantes': only the functions the target lacks.
QString CopiaConcessoes(const QString &origem, const QString &destino, const QDate &data, bool soFaltantes);

enum class ModoCopia { Acrescenta, Substitui };

struct ResultadoCopia {
    bool semDestinos = false;      // the range holds no active user but the source
    bool origemVazia = false;      // replace refused: the source has no grants
    int destinosGravados = 0;
    bool interrompida = false;     // a target was refused (warned); the later ones were skipped
    bool fatal = false;            // the error box was shown and the program is ending
};

// The copy: the targets in code order, each in one transaction (replace: its delete and its
// inserts together). A locked row rolls that target back, warns and ends the copy; another
// failure takes the fatal path. Replace from a source without grants is refused before any
// write. The reads before the writes throw dao::DaoError.
ResultadoCopia CopiaAutorizacoes(const QString &origem, const QString &inicial, const QString &final, ModoCopia modo);

// --- company access
// The company's rows of VIEWEMPUNIDS (EMPRESA, NOMEABREV), one per unit.
QString LeituraEmpresaUnidades(const QString &empresa);
// The access row of company and user (CODIGOEMP, MATRICULA).
QString LeituraAcesso(const QString &empresa, const QString &matricula);
// The companies of the user, each once: Empresa, Nome, Matricula (the author), DATAATUAL.
QString LeituraGradeAcessos(const QString &matricula);

QString InsercaoAcesso(const QString &empresa, const QString &matricula, const QDate &data);
QString AlteracaoAcesso(const QString &empresa, const QString &matricula, const QDate &data);
QString ExclusaoAcesso(const QString &empresa, const QString &matricula);

// --- the pick lists (two columns, Codigo and Nome)
QString ListaUsuariosAtivos();
QString ListaUsuariosComConcessoes();   // with access to the login company and grants in it
QString ListaUsuariosComAcesso();       // with access to the login company
QString ListaFuncoes();
QString ListaFuncoesConcedidas();       // catalogued functions granted to anyone in the company
QString ListaEmpresas();                // each company once
QString ListaEmpresasComAcesso();       // companies anyone has access to, one row per unit

}   // namespace zq
