#pragma once
// The function catalogue ZYMZQMENUSEL apart from its windows: one row per function code of the
// menu tree (FUNCAO 8, DESCRICAO 80, NOME 80, MODULO 80, all blank-filled), read and written
// by FUNCAO only. The about box loads it from the menu; the function-code register keeps it by
// hand. Codes compare as text, so the catalogue in code order follows the menu tree.

#include "core/forms/Erros.h"
#include "platform/Dao.h"

#include <QString>
#include <QVector>

namespace zq {

inline const QString TextoCodigoFuncaoInvalido = QStringLiteral("Código de Função do Sistema inválido, verifique e corrija ");
inline const QString TextoDescricaoFuncaoEmBranco = QStringLiteral("Descrição inválida, não pode estar em branco");
inline const QString TextoFuncaoComConcessoes =
    QStringLiteral("Código de Função do Sistema não pode ser excluído, há registros associados a ele");
inline const QString TextoFuncaoExcluirAssociados = QStringLiteral("Código não pode ser excluído, há registros associados a ele.");

// One catalogue row as read (FUNCAO as stored, the texts right-trimmed) or as written (each
// value is blank-filled and cut to its width by the statements).
struct FuncaoCatalogo {
    QString funcao;
    QString descricao;
    QString nome;
    QString modulo;
};

// The current row of a read of the register's columns.
FuncaoCatalogo LinhaFuncao(const dao::Recordset &rs);

// The module written into MODULO by the load from the menu: the application title.
QString ModuloCatalogo();

// A typed code as the catalogue keys it: apostrophes blanked, blank-filled and cut to 8,
// leading blanks kept ("7" gives "7" and seven blanks).
QString ChaveFuncao(const QString &codigo);

// --- the SELECTs of the register (FUNCAO, DESCRICAO, NOME, MODULO)
QString LeituraFuncao(const QString &codigo);
// The rows below ('anterior', greatest first) or above the code (smallest first); 'inclusivo'
// takes the row of the code itself too.
QString LeituraFuncaoVizinha(bool anterior, const QString &codigo, bool inclusivo);
// The count, aliased TITULOS, of the grant rows (AUTORIZAMATRZ) of any company and user that
// use the code.
QString ContagemConcessoesFuncao(const QString &codigo);

// --- read (throws dao::DaoError): every row in code order.
QVector<FuncaoCatalogo> LeCatalogo();

// --- statements (the values blank-filled to their widths, apostrophes blanked)
QString InsercaoFuncao(const FuncaoCatalogo &f);
QString AlteracaoFuncao(const FuncaoCatalogo &f);   // DESCRICAO, NOME and MODULO by FUNCAO
QString ExclusaoFuncao(const QString &codigo);

// "Incluir/Atualizar Funções": every menu entry whose name begins with "MNU" (in any case) and
// that carries a function code, in menu order, is inserted or brought up to date (NOME,
// DESCRICAO with its "&" marks, MODULO), each write in a transaction of its own. Rows of codes
// the menu does not have stay as they are. A locked row is warned about and the load goes on
// with the next entry. False when an unexpected error ended the program.
bool CarregaCatalogoMenu();

}   // namespace zq
