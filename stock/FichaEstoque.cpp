#include "stock/FichaEstoque.h"

#include "core/db/Comando.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/forms/Erros.h"
#include "core/forms/Janela.h"
#include "core/forms/PreenchimentoGrade.h"
#include "core/grid/Grade.h"
#include "core/grid/GradeCelulas.h"
#include "stock/GradesEstoque.h"

#include <QLabel>
#include <QWidget>

namespace zq::estoque {

namespace {

const QString FormatoQuantidadeFicha = QStringLiteral("##,###,##0.000");

const Titulo TitulosFicha[ColunasFicha] = {
    {"Doc.", Alinhamento::EsquerdaCentro}, {"Número", Alinhamento::EsquerdaCentro},
    {"Localização", Alinhamento::EsquerdaCentro}, {"Lote", Alinhamento::EsquerdaCentro},
    {"Data", Alinhamento::CentroCentro},
    {"Hora", Alinhamento::CentroCentro}, {"Matr.", Alinhamento::EsquerdaCentro},
    {"Quantidade", Alinhamento::DireitaCentro}, {"Saldo", Alinhamento::DireitaCentro},
};

Condicoes DiarioDoItem(const QString &unidade, const QString &item)
{
    Condicoes c;
    c.onde(QStringLiteral("ATRNS_EMPRESA"), Texto(sessao().EmpresaLogada, 2))
        .onde(QStringLiteral("ATRNS_UNIDADE"), Texto(unidade, 8))
        .onde(QStringLiteral("ATRNS_COD_ITEM"), Texto(item, 16));
    return c;
}

QString Ano(int ano) { return QStringLiteral("%1").arg(ano, 4, 10, QLatin1Char('0')); }

// "HHNNSS..." as "HH:MM:SS".
QString TextoHora(const QString &hora)
{
    return hora.mid(0, 2) + QLatin1Char(':') + hora.mid(2, 2) + QLatin1Char(':') + hora.mid(4, 2);
}

}   // namespace

QString LeituraSaldoInicialFicha(const QString &unidade, const QString &item, int ano)
{
    return Comando::selecao(QStringLiteral("SUM(ATRNS_QTD_ESTOQUE) AS SALDO"), QStringLiteral("ADMATRNS"))
        .onde(DiarioDoItem(unidade, item))
        .onde(QStringLiteral("ATRNS_DATA"), Op::MenorIgual, Texto(Ano(ano - 1) + QStringLiteral("1231"), 8))
        .sql();
}

QString LeituraFichaAno(const QString &unidade, const QString &item, int ano)
{
    return Comando::selecao(QStringLiteral("ATRNS_DOCUMENTO AS DOCUMENTO, ATRNS_NUM_DOCUM AS NUMERO, "
                                           "ATRNS_LOCALIZACAO AS LOCALIZACAO, ATRNS_LOTE AS LOTE, ATRNS_DATA AS DATA, "
                                           "ATRNS_HORA AS HORA, ATRNS_MATRICULA AS MATRICULA, "
                                           "ATRNS_QTD_ESTOQUE AS QTD_ESTOQUE"),
                            QStringLiteral("ADMATRNS"))
        .onde(DiarioDoItem(unidade, item))   // sql-check: safe, its values pass through Texto()
        .onde(QStringLiteral("ATRNS_DATA"), Op::MaiorIgual, Texto(Ano(ano) + QStringLiteral("0101"), 8))
        .resto(QStringLiteral("ORDER BY 5, 6"))
        .sql();
}

bool CarregaFichaEstoque(QWidget &janela, QLabel *saldoInicial, const QString &unidade, const QString &item)
{
    Ampulheta ampulheta;
    saldoInicial->clear();
    Grade *g = nullptr;
    FimGrade fim;
    fim.textoCapacidade = TextoCapacidadeConsulta;
    fim.linhaVazia = FimGrade::LinhaVazia::AposPreenchimento;
    fim.fixa = fim.mostra = true;
    return PreencheGrade(g, [&] {
        g = &GradeDaJanela(janela, 1);
        g->setVisible(false);
        g->setFixedCols(0);
        g->setCols(ColunasFicha);
        ZeraColunasForm(1, janela, ColunasFicha);
        g->setRows(1);
        g->setFixedRows(1);
        for (int c = 0; c < ColunasFicha; ++c) {
            const QString titulo = QString::fromUtf8(TitulosFicha[c].texto);
            AjustaCelulaForm(1, janela, 0, c, TitulosFicha[c].alinhamento, titulo);
            g->setText(titulo);
        }
        Alarga(*g, janela, ficha::Data, QStringLiteral("99/99/9999"));
        Alarga(*g, janela, ficha::Hora, QStringLiteral("99:99:99"));

        const int ano = DataHoraServidor().date().year();
        dao::Database &banco = sessao().banco();
        Decimal saldo;
        {
            const dao::Recordset rs = banco.openRecordset(LeituraSaldoInicialFicha(unidade, item, ano));
            if (!rs.eof())
                saldo = Decimal::deValor(rs.value(QStringLiteral("SALDO"))).arredondado(3);
        }
        saldoInicial->setText(saldo.formata(FormatoQuantidadeFicha));

        dao::Recordset rs = banco.openRecordset(LeituraFichaAno(unidade, item, ano));
        int linha = 0;
        for (; !rs.eof(); rs.moveNext()) {
            const Decimal quantidade = Decimal::deValor(rs.value(QStringLiteral("QTD_ESTOQUE"))).arredondado(3);
            saldo += quantidade;
            g->setRows(linha + 2);   // a full grid stops here, with the rows loaded so far
            ++linha;
            const auto celula = [&](int c, const QString &texto) {
                AjustaCelulaForm(1, janela, linha, c, TitulosFicha[c].alinhamento, texto);
                g->setText(texto);
            };
            celula(ficha::Documento, rs.text(QStringLiteral("DOCUMENTO")));
            celula(ficha::Numero, rs.text(QStringLiteral("NUMERO")));
            celula(ficha::Localizacao, rs.text(QStringLiteral("LOCALIZACAO")));
            celula(ficha::Lote, rs.text(QStringLiteral("LOTE")));
            celula(ficha::Data, TextoData(rs.text(QStringLiteral("DATA"))));
            celula(ficha::Hora, TextoHora(rs.text(QStringLiteral("HORA"))));
            celula(ficha::Matricula, rs.text(QStringLiteral("MATRICULA")));
            celula(ficha::Quantidade, quantidade.formata(FormatoQuantidadeFicha));
            celula(ficha::Saldo, saldo.formata(FormatoQuantidadeFicha));
        }
    }, fim);
}

}   // namespace zq::estoque
