#include "shell/frmTabZQImp.h"

#include "ui_frmTabZQImp.h"

#include "core/db/Conversoes.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/forms/Botoes.h"
#include "core/forms/Erros.h"
#include "shell/ParametrosPrograma.h"

namespace zq {

namespace {

TratamentoErro tratamentoExclusao()
{
    TratamentoErro t;
    t.excluirAssociados = TextoParametroExcluirAssociados;
    return t;
}

}   // namespace

frmTabZQImp::frmTabZQImp(QWidget *parent) : JanelaFilha(parent), ui(std::make_unique<Ui::frmTabZQImp>())
{
    ui->setupUi(this);
    defineEntradaMenu(nullptr, QStringLiteral("12"));
    defineLegenda(QStringLiteral("Parâmetros para Impressão"), EmpresaNaLegenda::Abreviada);

    campo(ui->txtLocalAnexos)
        .checa([this](ModoValidacao m) { return checaPasta(m); })
        .proximo({ui->cmdIncluir, ui->cmdAlterar, ui->cmdFim})
        .aoSair([this] {
            QString t = ui->txtLocalAnexos->text();
            if (t.contains(QLatin1Char('\'')))
                ui->txtLocalAnexos->setText(TiraAspas(t));
        });

    conecta(ui->cmdIncluir, [this] { grava(Operacao::Inclusao); });
    conecta(ui->cmdAlterar, [this] { grava(Operacao::Alteracao); });
    conecta(ui->cmdExcluir, [this] { grava(Operacao::Exclusao); });
    conecta(ui->cmdLimpar, [this] { limpa(); });
    conecta(ui->cmdFim, [this] { fecha(); });

    carrega();
}

frmTabZQImp::~frmTabZQImp() = default;

bool frmTabZQImp::carrega()
{
    std::optional<QString> pasta;
    try {
        pasta = LeDiretorioAnexos();
    } catch (const std::exception &e) {
        if (TrataErro(e) == Reacao::Fatal)
            return false;
    }
    ui->txtLocalAnexos->setText(pasta.value_or(QString()));
    ui->cmdIncluir->setEnabled(!pasta);
    ui->cmdAlterar->setEnabled(pasta.has_value());
    ui->cmdExcluir->setEnabled(pasta.has_value());
    return true;
}

void frmTabZQImp::limpa()
{
    DesabilitaManutencao(this);
    if (carrega())
        ui->txtLocalAnexos->setFocus(Qt::OtherFocusReason);
}

bool frmTabZQImp::checaPasta(ModoValidacao)
{
    if (!DiretorioValido(ui->txtLocalAnexos->text()))
        return falha(TextoDiretorioInvalido, nullptr, TipoCaixa::Simples);
    return true;
}

void frmTabZQImp::grava(Operacao op)
{
    DesabilitaNavegacao(this, {});
    if (op != Operacao::Exclusao && !consisteCampos()) {
        HabilitaNavegacao(this, {});
        return;
    }
    DesabilitaManutencao(this);
    const QString pasta = ui->txtLocalAnexos->text();
    StatusGravacao status = StatusGravacao::Recusado;
    {
        Ampulheta ampulheta;
        switch (op) {
        case Operacao::Inclusao:
            status = Grava(InsercaoDiretorioAnexos(pasta, sessao().ServidorDados));
            break;
        case Operacao::Alteracao:
            status = Grava(AlteracaoDiretorioAnexos(pasta, sessao().ServidorDados));
            break;
        case Operacao::Exclusao:
            status = Grava(ExclusaoDiretorioAnexos(), tratamentoExclusao());
            break;
        }
        if (status == StatusGravacao::Fatal)
            return;
        // The folder the program uses from now on, once it is stored.
        if (status == StatusGravacao::Gravado)
            sessao().DiretorioAnexos = op == Operacao::Exclusao ? QString() : CortaInteiro(pasta, LarguraLocalAnexo).trimmed();
        HabilitaNavegacao(this, {});
        limpa();
    }
}

}   // namespace zq
