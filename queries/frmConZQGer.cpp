/*
 * Sets up the "Resumo de Operações" window for ConsultaResumoOperacoes: mandatory start and end
 * dates, the unit, depositor and carrier ranges declared together, and a two-way Resumo choice.
 * checaPeriodo rejects a date pair that spans more calendar months than MesesMaximos.
 */
#include "queries/frmConZQGer.h"

#include "core/db/Sessao.h"
#include "core/forms/PreenchimentoAgrupado.h"
#include "queries/FamiliaAtendimento.h"
#include "queries/ResumoOperacoes.h"

#include <QDate>

namespace zq {

using namespace familia;
using namespace resumoOperacoes;

frmConZQGer::frmConZQGer(QWidget *parent) : JanelaConsulta(parent)
{
    ui.setupUi(this);

    // Both dates are mandatory; the end's check compares them, then counts the months.
    campoFaixa(ui.txtInicial, TipoCampoFaixa::Data).obrigatorio();
    campoFaixa(ui.txtFinal, TipoCampoFaixa::Data).obrigatorio();
    // The pair's check runs checaPeriodo; ModoValidacao is ignored.
    faixa().parDatas(ui.txtInicial, ui.txtFinal, [this](ModoValidacao) { return checaPeriodo(); });
    DeclaraFaixasUnidadeParceiros(*this, {ui.txtUnidadeInicial, ui.txtUnidadeFinal, ui.txtTipoEmpresaInicial,
                                          ui.txtTipoEmpresaFinal, ui.txtCódigoEmpresaInicial, ui.txtCódigoEmpresaFinal,
                                          ui.txtTipoTranspInicial, ui.txtTipoTranspFinal, ui.txtCódigoTranspInicial,
                                          ui.txtCódigoTranspFinal});

    // The two option buttons set Resumo, read by the query as the snapshot's option.
    grupoOpcoes(Resumo, {ui.optResumo_0, ui.optResumo_1});
    defineConsulta(std::make_unique<ConsultaResumoOperacoes>());

    Opcoes o;
    o.empresaNaLegenda = EmpresaNaLegenda::Nome15;
    o.gradeNaAbertura = true;
    o.enterFinalParaFim = true;
    o.exportaDesabilitaEntrada = true;
    preparaConsulta(QStringLiteral("Resumo de Operações"), o);
}

bool frmConZQGer::checaPeriodo()
{
    // Both fields are parsed as ddMMyyyy. If either does not parse, the month limit is not applied
    // here.
    const QDate de = QDate::fromString(faixa().valor(ui.txtInicial), QStringLiteral("ddMMyyyy"));
    const QDate ate = QDate::fromString(faixa().valor(ui.txtFinal), QStringLiteral("ddMMyyyy"));
    // Counts the calendar months the span touches, not elapsed days, and fails with
    // TextoIntervaloExcede above MesesMaximos.
    if (de.isValid() && ate.isValid() && MesesTocados(de, ate) > MesesMaximos)
        return falha(TextoIntervaloExcede);
    return true;
}

}   // namespace zq
