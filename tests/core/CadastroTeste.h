#pragma once
// A small register on the register-window frame over the table TESTECAD (created by the test):
// a 5-digit code and a description, a child table whose rows refuse the delete, and a log.
// Its class holds only its fields, checks and statements, as the real registers do.

#include "core/db/Comando.h"
#include "core/db/SqlLiterais.h"
#include "core/forms/Botoes.h"
#include "core/forms/JanelaCadastro.h"
#include "ui_frmTabZQTeste.h"

namespace zq::test {

inline const QString TabelasCadastroTeste = QStringLiteral(
    "CREATE TABLE TESTECAD (CODIGO CHAR(5) NOT NULL PRIMARY KEY, DESCRICAO VARCHAR(30));\n"
    "CREATE TABLE TESTEFILHO (CODIGO CHAR(5) NOT NULL REFERENCES TESTECAD (CODIGO));\n"
    "CREATE TABLE TESTELOG (CODIGO CHAR(5) NOT NULL, OPERACAO CHAR(1) NOT NULL, PRIMARY KEY (CODIGO, OPERACAO));\n");

class frmTabZQCadastroTeste : public JanelaCadastro
{
    Q_OBJECT

public:
    explicit frmTabZQCadastroTeste(QWidget *parent = nullptr) : JanelaCadastro(parent)
    {
        ui.setupUi(this);
        DesabilitaManutencao(this);
        chave(ui.txtCódigo, ui.lblCódigo);
        campo(ui.txtDescrição).checa([this](ModoValidacao) {
            if (ui.txtDescrição->text().trimmed().isEmpty())
                return falha(QStringLiteral("Descrição inválida, não pode estar em branco"));
            return true;
        });
        ligaBotoes();
        ligaGrade(ui.grdconsulta, [this](int linha) {
            ui.txtCódigo->setText(ui.grdconsulta->textMatrix(linha, 0));
            ui.txtDescrição->setText(ui.grdconsulta->textMatrix(linha, 1));
        });
    }

    Ui::frmTabZQTeste ui;
    bool escreveLimite = false;           // the wrap's bound goes into the key field
    bool comGuarda = true;                // the delete counts TESTEFILHO first
    std::function<void()> antesDoLog;     // runs between the write and its log
    QStringList conclusoes;               // "operation status rows" of each finished write

protected:
    bool preparaChave(ModoValidacao) override
    {
        const QString c = ui.txtCódigo->text().trimmed();
        if (c.isEmpty())
            return falha(QStringLiteral("Código inválido, não pode estar em branco"));
        ui.txtCódigo->setText(PreencheNumero(c, 5));
        return true;
    }
    QString leituraChave() const override
    {
        return Comando::selecao(QStringLiteral("CODIGO, DESCRICAO"), QStringLiteral("TESTECAD"))
            .onde(QStringLiteral("CODIGO"), Codigo(ui.txtCódigo->text(), 5))
            .sql();
    }
    void mostraRegistro(const dao::Recordset &rs) override
    {
        ui.txtCódigo->setText(rs.text(QStringLiteral("CODIGO")));
        ui.txtDescrição->setText(rs.text(QStringLiteral("DESCRICAO")).trimmed());
    }
    void naoEncontrado() override { ui.txtDescrição->clear(); }
    void limpaCampos() override { ui.txtDescrição->clear(); }

    QString leituraVizinho(Sentido s, const QString &chave, bool inclusivo) const override
    {
        const bool prox = s == Sentido::Proximo;
        const Op op = prox ? (inclusivo ? Op::MaiorIgual : Op::Maior) : (inclusivo ? Op::MenorIgual : Op::Menor);
        return Comando::selecao(QStringLiteral("CODIGO, DESCRICAO"), QStringLiteral("TESTECAD"))
            .onde(QStringLiteral("CODIGO"), op, Codigo(chave, 5))
            .resto(prox ? QStringLiteral("ORDER BY CODIGO") : QStringLiteral("ORDER BY CODIGO DESC"))
            .sql();
    }
    Limite limite(Sentido s) const override
    {
        if (s == Sentido::Proximo)
            return {QStringLiteral("00000"), false, escreveLimite};
        return {QStringLiteral("99999"), true, escreveLimite};
    }
    void semVizinho(Sentido) override
    {
        if (!escreveLimite)
            limpaCampos();
    }

    bool consisteRegistro(Operacao) override { return consisteCampos({ui.txtCódigo, ui.txtDescrição}); }
    QStringList comandos(Operacao op) override
    {
        const Valor codigo = Codigo(ui.txtCódigo->text(), 5);
        switch (op) {
        case Operacao::Inclusao:
            return {Comando::insercao(QStringLiteral("TESTECAD"))
                        .valor(QStringLiteral("CODIGO"), codigo)
                        .valor(QStringLiteral("DESCRICAO"), TextoLivre(ui.txtDescrição->text(), 30))
                        .sql()};
        case Operacao::Alteracao:
            return {Comando::alteracao(QStringLiteral("TESTECAD"))
                        .valor(QStringLiteral("DESCRICAO"), TextoLivre(ui.txtDescrição->text(), 30))
                        .onde(QStringLiteral("CODIGO"), codigo)
                        .sql()};
        case Operacao::Exclusao:
            return {Comando::exclusao(QStringLiteral("TESTECAD")).onde(QStringLiteral("CODIGO"), codigo).sql()};
        }
        return {};
    }
    ResultadoGravacao grava(Operacao op) override
    {
        ResultadoGravacao r = executa(comandos(op), op);
        if (r.gravado()) {
            if (antesDoLog)
                antesDoLog();
            registraLog(op);
        }
        return r;
    }
    QStringList comandosLog(Operacao op) override
    {
        const char *letra = op == Operacao::Inclusao ? "I" : op == Operacao::Alteracao ? "A" : "E";
        return {Comando::insercao(QStringLiteral("TESTELOG"))
                    .valor(QStringLiteral("CODIGO"), Codigo(ui.txtCódigo->text(), 5))
                    .valor(QStringLiteral("OPERACAO"), Texto(QLatin1String(letra), 1))
                    .sql()};
    }
    QStringList guardasExclusao() const override
    {
        if (!comGuarda)
            return {};
        return {Comando::selecao(QStringLiteral("COUNT(*) AS TITULOS"), QStringLiteral("TESTEFILHO"))
                    .onde(QStringLiteral("CODIGO"), Codigo(ui.txtCódigo->text(), 5))
                    .sql()};
    }
    QString textoExclusaoRecusada() const override { return QStringLiteral("Existem filhos do registro, não pode ser excluído."); }
    QString textoExcluirAssociados() const override { return QStringLiteral("Código não pode ser excluído, há registros associados a ele."); }
    void conclui(Operacao op, const ResultadoGravacao &r) override
    {
        static const char *ops[] = {"Inclusao", "Alteracao", "Exclusao"};
        static const char *st[] = {"Gravado", "Recusado", "Fatal"};
        conclusoes.append(QStringLiteral("%1 %2 %3").arg(QLatin1String(ops[int(op)]), QLatin1String(st[int(r.status)])).arg(r.linhas));
        JanelaCadastro::conclui(op, r);
    }
};

}   // namespace zq::test
