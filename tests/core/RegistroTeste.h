#pragma once
// A small register window built on the kit, as the real registers are: its class holds only its
// fields' checks, its actions and its picker; focus, Enter, keys and boxes come from the kit.

#include "core/forms/Botoes.h"
#include "core/forms/Janela.h"
#include "ui_frmTabZQTeste.h"

#include <QDate>
#include <QMap>

namespace zq::test {

class frmTabZQTeste : public JanelaFilha
{
    Q_OBJECT

public:
    explicit frmTabZQTeste(QWidget *parent = nullptr) : JanelaFilha(parent)
    {
        ui.setupUi(this);
        DesabilitaManutencao(this);

        campo(ui.txtCódigo)
            .checa([this](ModoValidacao m) { return checaCodigo(m); })
            .rotulo(ui.lblCódigo)
            .aoEntrar([this] {
                DesabilitaManutencao(this);
                ++entradasCodigo;
            })
            .seletor([this] {
                if (picker)
                    picker();
            });
        campo(ui.txtDescrição).checa([this](ModoValidacao) {
            if (ui.txtDescrição->text().trimmed().isEmpty())
                return falha(QStringLiteral("Descrição inválida, não pode estar em branco"));
            return true;
        });
        campo(ui.txtQuantidade).checa([this](ModoValidacao) { return checaQuantidade(); });
        campo(ui.txtData)
            .checa([this](ModoValidacao) { return checaData(); })
            .proximo({ui.cmdIncluir, ui.cmdAlterar, ui.cmdFim});

        connect(ui.cmdIncluir, &QPushButton::clicked, this, [this] { grava(QStringLiteral("incluir")); });
        connect(ui.cmdAlterar, &QPushButton::clicked, this, [this] { grava(QStringLiteral("alterar")); });
        connect(ui.cmdLimpar, &QPushButton::clicked, this, [this] {
            ui.txtCódigo->clear();
            ui.txtDescrição->clear();
            ui.txtQuantidade->clear();
            ui.txtData->defineValor({});
            restauraRotulos();
            ui.txtCódigo->setFocus();
        });
        connect(ui.cmdFim, &QPushButton::clicked, this, [this] { fecha(); });
    }

    Ui::frmTabZQTeste ui;
    QMap<QString, QString> tabela;      // code -> description
    QStringList acoes;                  // what the actions did
    QList<ModoValidacao> modosCodigo;   // modes the code check ran in
    int entradasCodigo = 0;
    std::function<void()> picker;

private:
    bool checaCodigo(ModoValidacao modo)
    {
        modosCodigo.append(modo);
        const QString c = ui.txtCódigo->text().trimmed();
        if (c.isEmpty())
            return falha(QStringLiteral("Código inválido, não pode estar em branco"));
        ui.txtCódigo->setText(c.rightJustified(5, QLatin1Char('0')));
        const bool existe = tabela.contains(ui.txtCódigo->text());
        if (existe && !emSilencio(modo))
            ui.txtDescrição->setText(tabela.value(ui.txtCódigo->text()));
        ui.cmdIncluir->setEnabled(!existe);
        ui.cmdAlterar->setEnabled(existe);
        ui.cmdExcluir->setEnabled(existe);
        return true;
    }

    bool checaQuantidade()
    {
        bool ok = false;
        const int q = ui.txtQuantidade->text().trimmed().toInt(&ok);
        if (!ok || q <= 0)
            return falha(QStringLiteral("Quantidade inválida"));
        if (q % 12 != 0)
            return Pergunta(QStringLiteral("Quantidade não é múltipla da embalagem.\n\rDeseja prosseguir?"));
        return true;
    }

    bool checaData()
    {
        const QString d = ui.txtData->valor();
        if (d.isEmpty())
            return true;
        if (!QDate::fromString(d, QStringLiteral("ddMMyyyy")).isValid())
            return falha(QStringLiteral("Data inválida, formato incorreto"));
        return true;
    }

    void grava(const QString &acao)
    {
        DesabilitaNavegacao(this, QStringLiteral("S"));
        if (consisteCampos()) {
            tabela.insert(ui.txtCódigo->text(), ui.txtDescrição->text());
            acoes.append(acao);
            ui.txtCódigo->setFocus();
        }
        HabilitaNavegacao(this, QStringLiteral("S"));
    }
};

}   // namespace zq::test
