#pragma once
// The fixture of the order queries' tests: a query window of class T opened over the test
// database (not the demo), with orders and services written by the tests through the order
// builder (Ordens.h) and the service builder (Atendimentos.h), and the grid read back row by
// row with each row's kind tag and its bold cells.
//
//     class Expedicao : public test::ConsultaOrdensTeste<frmConZQOex> {};
//     TEST_F(Expedicao, ...) {
//         OrdemTeste o = ordem("0000000101", "00012", "00200");
//         ordens().grava(o);
//         atendimento("1", Estado::AImprimir, "00012").ordem(o.numero());
//         abre(); clica(ui().cmdConsultar);
//         EXPECT_EQ(linhasGrade(), ...);   // "G1|D*|00012*|DEPOSITANTE*" ...
//     }

#include "Atendimentos.h"
#include "ColunasImpressas.h"
#include "JanelaSobTeste.h"
#include "TextoPdf.h"
#include "Ordens.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/dialogs/frmBuscaCDT.h"
#include "core/grid/Grade.h"
#include "picking/Atendimentos.h"

#include <QAbstractButton>
#include <QStringList>
#include <QTest>
#include <initializer_list>
#include <memory>
#include <utility>

namespace zq::test {

// A report page's lines without their trailing blanks.
inline QStringList aparadas(const QStringList &linhas)
{
    QStringList out;
    for (const QString &s : linhas)
        out << SemBrancosFinais(s);
    return out;
}

// In the partner picker: lists the partners of the ticked types and double-clicks the one of the
// code given. False when it is not listed.
inline bool EscolheParceiro(frmBuscaCDT &b, const QString &codigo)
{
    QTest::mouseClick(b.ui.cmdConsultar, Qt::LeftButton);
    for (int l = 1; l < b.grade().rows(); ++l)
        if (b.grade().textMatrix(l, 1) == codigo) {
            QPoint p;
            QWidget *w = b.grade().localCelula(l, 1, &p);
            QTest::mouseDClick(w, Qt::LeftButton, {}, p);
            return true;
        }
    return false;
}

template <class T>
class ConsultaOrdensTeste : public JanelaSobTeste<T>
{
protected:
    ConsultaOrdensTeste() : JanelaSobTeste<T>(false) {}

    void TearDown() override
    {
        m_ordens.reset();
        JanelaSobTeste<T>::TearDown();
    }

    QString servidor() const { return this->tdb->serverKind(); }
    dao::Database &bd() { return this->banco(); }

    ConstrutorOrdens &ordens()
    {
        if (!m_ordens)
            m_ordens = std::make_unique<ConstrutorOrdens>(bd(), servidor());
        return *m_ordens;
    }
    // The order written with its lines; its number.
    QString grava(const OrdemTeste &o)
    {
        ordens().grava(o);
        return o.numero();
    }
    // An order of the invoice, depositor and carrier, for client "C"-`cliente`, emitted on
    // `emissao`, without lines (the test adds them with `linha`).
    static OrdemTeste ordem(const QString &nota, const QString &depositante, const QString &transportadora,
                            const QDate &emissao = QDate(2024, 1, 10), const QString &cliente = QStringLiteral("00100"))
    {
        OrdemTeste o;
        o.notaFiscal = nota;
        o.depositante = depositante;
        o.transportadora = transportadora;
        o.emissao = emissao;
        o.cliente = cliente;
        return o;
    }
    static OrdemTeste &linha(OrdemTeste &o, const QString &item, const QString &quantidade)
    {
        o.linhas.push_back(LinhaTeste::de(QString::number(o.linhas.size() + 1).rightJustified(2, QLatin1Char('0')), item,
                                          quantidade));
        return o;
    }
    // The order closed (STATUS_OE 'E' with its closing stamp).
    static OrdemTeste &encerrada(OrdemTeste &o)
    {
        o.status = QStringLiteral("E");
        o.matriculaEncerra = QStringLiteral("DEMO");
        o.encerramento = QDateTime(o.emissao.addDays(3), QTime(17, 0));
        return o;
    }
    // A service of the depositor in company "01", unit "01", stamped at `quando`.
    MontaAtendimento atendimento(const QString &numero, atendimento::Estado estado, const QString &depositante,
                                 const QDateTime &quando = QDateTime(QDate(2024, 3, 1), QTime(9, 30)))
    {
        return MontaAtendimento(bd(), servidor(), numero, estado, depositante, QStringLiteral("01"), QStringLiteral("01"),
                                quando);
    }
    // A partner or an item removed again (the builders write every one an order names).
    void semParceiro(const QString &tipo, const QString &codigo)
    {
        bd().execute(Comando::exclusao(QStringLiteral("SUPAEMPR"))
                         .onde(QStringLiteral("AEMPR_TIPO"), Texto(tipo, 1))
                         .onde(QStringLiteral("AEMPR_CODIGO"), Codigo(codigo, 5))
                         .sql(servidor()));
    }
    void semItem(const QString &item)
    {
        bd().execute(Comando::exclusao(QStringLiteral("ENGAITCD"))
                         .onde(QStringLiteral("AITCD_COD_ITEM"), Texto(item, 16))
                         .sql(servidor()));
    }

    // The partners of the tests' orders: depositors 00012 and 00013, carriers 00200 and 00300,
    // clients 00100 and 00101, with names of their own.
    void parceiros()
    {
        ordens()
            .depositante(QStringLiteral("00012"), QStringLiteral("DEPOSITANTE DOZE"))
            .depositante(QStringLiteral("00013"), QStringLiteral("DEPOSITANTE TREZE"))
            .transportadora(QStringLiteral("00200"), QStringLiteral("TRANSPORTADORA A"))
            .transportadora(QStringLiteral("00300"), QStringLiteral("TRANSPORTADORA B"))
            .parceiro(QStringLiteral("C"), QStringLiteral("00100"), QStringLiteral("CLIENTE CEM"))
            .parceiro(QStringLiteral("C"), QStringLiteral("00101"), QStringLiteral("CLIENTE CENTO E UM"));
    }

    // A click on an option or a check box, where its mark and caption are.
    static void clicaOpcao(QAbstractButton *b)
    {
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    }
    // "&Consultar", "&Imprimir" and "&Gera Arq." as "CIG", a "-" for each one that is off.
    QString botoes()
    {
        return QString(this->ui().cmdConsultar->isEnabled() ? QLatin1Char('C') : QLatin1Char('-'))
               + (this->ui().cmdImprimir->isEnabled() ? QLatin1Char('I') : QLatin1Char('-'))
               + (this->ui().cmdGeraArq->isEnabled() ? QLatin1Char('G') : QLatin1Char('-'));
    }

    // The grid's rows from `de` on (the data rows by default): the kind tag, then the visible
    // cells trimmed, a bold cell marked by a "*" after its text; trailing empty cells left out.
    static QStringList linhasGrade(const Grade &g, int de) { return linhasDe(g, de); }
    QStringList linhasGrade() { return linhasGrade(this->gradePrincipal(), this->gradePrincipal().fixedRows()); }

public:
    // The same for any grid, from any fixture.
    static QStringList linhasDe(const Grade &g, int de)
    {
        QStringList out;
        const int visiveis = g.cols() - 1;   // the tag lives in the last column
        for (int l = de; l < g.rows(); ++l) {
            QStringList c{g.textMatrix(l, visiveis)};
            for (int k = 0; k < visiveis; ++k)
                c << g.textMatrix(l, k).trimmed() + (g.cellFontBold(l, k) ? QStringLiteral("*") : QString());
            while (c.size() > 1 && c.last().isEmpty())
                c.removeLast();
            out << c.join(QLatin1Char('|'));
        }
        return out;
    }

private:
    std::unique_ptr<ConstrutorOrdens> m_ordens;
};

// A query window of class T over the demo database, its grid read as ConsultaOrdensTeste reads it.
template <class T>
class ConsultaOrdensDemo : public JanelaSobTeste<T>
{
protected:
    static QStringList linhasGrade(const Grade &g, int de) { return ConsultaOrdensTeste<T>::linhasDe(g, de); }
};

}   // namespace zq::test

// Rows of the result grids as linhasDe reads them that several queries show alike: the blank row
// between groups; the group rows of the depositor 00012 and of the carriers 00200 and 00300.
inline const QString BR = QStringLiteral("BR");
inline const QString G12 = QStringLiteral("G1||D*|00012*|DEPOSITANTE DOZE*");
inline const QString T2 = QStringLiteral("G2||T*|00200*|TRANSPORTADORA A*");
inline const QString T3 = QStringLiteral("G2||T*|00300*|TRANSPORTADORA B*");
