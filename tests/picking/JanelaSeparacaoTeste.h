#pragma once
// The fixture of the service window's tests: the window fixture on the demo data, with orders
// and services of the demo depositor 00001 in unit 01 built for a test.

#include "Atendimentos.h"
#include "Digitacao.h"
#include "Ordens.h"
#include "ScriptedMessages.h"
#include "JanelaSobTeste.h"

#include "core/db/Comando.h"
#include "core/db/Sessao.h"
#include "core/dialogs/frmGridAll.h"
#include "core/forms/Encerramento.h"
#include "core/grid/Grade.h"
#include "picking/frmMovZQSep.h"
#include "picking/frmMovZQSepDet.h"
#include "shell/FabricaJanelas.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <memory>

namespace zq::test {

class JanelaSeparacaoTeste : public JanelaSobTeste<frmMovZQSep>
{
protected:
    // The order a test's service is made of, when it needs only one.
    static inline const QString Oe = QStringLiteral("0000000901");

    using JanelaSobTeste::clica;
    using JanelaSobTeste::confirma;

    void SetUp() override
    {
        JanelaSobTeste::SetUp();
        RetiraConsultasDemo(banco(), tdb->serverKind());
    }
    void TearDown() override
    {
        outra.reset();
        JanelaSobTeste::TearDown();
    }

    // The window in an MDI area of its own, the focus on the unit.
    void abre()
    {
        JanelaSobTeste::abre();
        foca(janela->ui.txtUnidade);
    }

    Grade &pendentes() { return *janela->ui.grdconsulta; }
    Grade &servico() { return *janela->ui.grdconsultaT; }
    void confirma(QLineEdit *campo, const QString &texto)
    {
        digita(campo, texto);
        enter();
    }
    // Unit 01, depositor 00001 and the proposed (or the given) number, each with Enter: the
    // number's Enter runs the query.
    void seleciona(const QString &numero = {})
    {
        confirma(ui().txtUnidade, QStringLiteral("01"));
        confirma(ui().txtCódigoEmpresa, QStringLiteral("1"));
        if (numero.isEmpty()) {
            foca(ui().txtAtendimento);
            enter();
        } else {
            confirma(ui().txtAtendimento, numero);
        }
    }

    void clica(Grade &g, int linha, int coluna)
    {
        QPoint p;
        QWidget *w = g.localCelula(linha, coluna, &p);
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, p);
    }
    // An open order of depositor 00001 in unit 01: its client (type C), carrier, issue date,
    // delivery address and lines (item, quantity), through the order builder.
    struct Linha {
        const char *item;
        const char *quantidade;
    };
    void ordem(const QString &numero, const char *cliente, const char *transportadora, const QDate &emissao,
               std::initializer_list<Linha> linhas, const char *endereco = "00")
    {
        OrdemTeste o;
        o.depositante = QStringLiteral("00001");
        o.numeroOE = numero;
        o.notaFiscal = QStringLiteral("0000") + numero.right(6);
        o.cliente = QString::fromLatin1(cliente).rightJustified(5, QLatin1Char('0'));
        o.transportadora = QString::fromLatin1(transportadora).rightJustified(5, QLatin1Char('0'));
        o.endereco = QString::fromLatin1(endereco);
        o.emissao = emissao;
        o.matricula = QStringLiteral("IMPORTA");
        int n = 0;
        for (const Linha &l : linhas)
            o.linhas.push_back(LinhaTeste::de(QString::number(++n).rightJustified(2, QLatin1Char('0')),
                                              QString::fromLatin1(l.item), QString::fromLatin1(l.quantidade)));
        ConstrutorOrdens(banco(), tdb->serverKind()).grava(o);
    }
    // A service of depositor 00001 in unit 01 in the state given, holding the orders.
    void servico(const QString &numero, atendimento::Estado estado, const QStringList &ordens,
                 dao::Database *db = nullptr)
    {
        MontaAtendimento m(db ? *db : banco(), tdb->serverKind(), numero, estado);
        for (const QString &o : ordens)
            m.ordem(o);
    }

    long conta(const QString &sql) { return banco().openRecordset(sql).value(0).toLongLong(); }
    long conta(const char *sql) { return conta(QString::fromUtf8(sql)); }

    std::unique_ptr<dao::Database> outra;   // another station, where a test needs one
};

}   // namespace zq::test
