/*
 * Checks the address boxes against the register: each check builds a read from cep or empresas and
 * passes when that read returns at least one row. The state and country boxes are rewritten with
 * the padded text before their read.
 */
#include "masterdata/ChecagensEndereco.h"

#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "masterdata/CadastroCEP.h"
#include "masterdata/Empresas.h"
#include "platform/Dao.h"

#include <QComboBox>
#include <QLineEdit>

namespace zq {

namespace {

// The box's text as the statements use it, written back.
QString aplicaCaixa(QComboBox &caixa, int largura)
{
    const QString texto = PreencheTexto(TiraAspas(caixa.currentText()), largura);
    caixa.setEditText(texto);
    return texto;
}

bool existeLinha(const QString &sql) { return !sessao().banco().openRecordset(sql).isEmpty(); }

}   // namespace

bool AplicaEstado(QComboBox &estado) { return existeLinha(cep::LeituraEstado(aplicaCaixa(estado, cep::LarguraUF))); }

bool CidadeDoEstado(const QComboBox &estado, const QLineEdit &cidade)
{
    // Uses the state box's text unchanged, so it holds the padded form only once AplicaEstado has
    // written it back.
    return existeLinha(cep::LeituraMunicipio(estado.currentText(), cidade.text()));
}

bool AplicaPais(QComboBox &pais) { return existeLinha(empresas::LeituraPais(aplicaCaixa(pais, empresas::LarguraPais))); }

}   // namespace zq
