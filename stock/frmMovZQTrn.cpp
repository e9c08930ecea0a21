/*
 * Posts one manual stock movement, either an entry or an exit, for an item at a location and lot.
 * The fields form a chain: item, document, number, location, lot, quantity, application,
 * description. Each field has its own check, and each edit disables "Incluir"; only the quantity
 * check enables it again. The document's record supplies m_sinal, which decides whether checaLote
 * reads the lot's balance and whether checaQuantidade caps the quantity by it. confirma copies the
 * fields into a MovimentoManual and posts it, then refreshes the item's card. The Anterior and
 * Próximo buttons step through items with wrap-around.
 */
#include "stock/frmMovZQTrn.h"

#include "core/db/BloqueioItem.h"
#include "core/db/Conversoes.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/dialogs/frmGridAll.h"
#include "core/dialogs/frmGridAplicacao.h"
#include "core/forms/Botoes.h"
#include "core/lookups/Consultas.h"
#include "stock/ConsultasEstoque.h"
#include "stock/FichaEstoque.h"
#include "stock/MovimentoManual.h"
#include "stock/Movimentos.h"
#include "stock/QuantidadeEmbalagem.h"

#include <QApplication>
#include <QLineEdit>

namespace zq {

namespace {

// The texts of the package question of the manual movement; the field shows the whole number
// also after the stock refusal.
const estoque::RegrasQuantidade RegrasMovimento{
    QStringLiteral("Quantidade informada para movimentação não é multipla a da embalagem."),
    QStringLiteral("Quantidade informada para movimentação é menor a da embalagem."),
    true};

// Returns true when the query yields at least one row.
bool Existe(const QString &sql) { return !sessao().banco().openRecordset(sql).eof(); }

}   // namespace

frmMovZQTrn::frmMovZQTrn(QWidget *parent) : JanelaFilha(parent)
{
    ui.setupUi(this);
    {
        Ampulheta ampulheta;
        defineLegenda(QStringLiteral("Entrada/Saída de Materiais do Estoque"), EmpresaNaLegenda::Abreviada);
        // "Incluir" starts disabled, and only checaQuantidade enables it.
        desabilitaConfirma();
        m_unidade = ObtemUnidadeBase();
        // The package size is 1 until an item is accepted, so quantity checks divide by 1 until
        // then.
        m_embalagem = Decimal(1);
    }

    const auto desabilita = [this] { desabilitaConfirma(); };
    campo(ui.txtCodigoItem)
        .checa([this](ModoValidacao m) { return checaItem(m); })
        .rotulo(ui.lblCodigoItem)
        .proximo({ui.txtDocumento})
        .aoEntrar([this] {
            // The card is reloaded whenever the item field is entered. confirma raises
            // m_semLeitura while it moves focus here after a lost connection, so that no read is
            // attempted.
            desabilitaConfirma();
            if (!m_semLeitura)
                carregaFicha();
        })
        .seletor([] { AbreListaEscolha(QStringLiteral("Selecione um Código de Item"), estoque::ListaTodosItens()); });
    campo(ui.txtDocumento)
        .checa([this](ModoValidacao m) { return checaDocumento(m); })
        .rotulo(ui.lblDocumento)
        .proximo({ui.txtNúmero})
        .aoEntrar(desabilita)
        .seletor([this] { AbreListaEscolha(QStringLiteral("Selecione um Documento"), estoque::ListaDocumentos(m_unidade)); });
    // The number list is built from the item and document exactly as typed when F2 is pressed.
    campo(ui.txtNúmero)
        .checa([this](ModoValidacao m) { return checaNumero(m); })
        .rotulo(ui.lblNúmero)
        .proximo({ui.txtLocalização})
        .aoEntrar(desabilita)
        .seletor([this] {
            AbreListaEscolha(QStringLiteral("Verifique a sequência cadastrada"),
                             estoque::ListaNumeros(m_unidade, ui.txtCodigoItem->text(), ui.txtDocumento->text()));
        });
    campo(ui.txtLocalização)
        .checa([this](ModoValidacao m) { return checaLocal(m); })
        .rotulo(ui.lblLocalização)
        .proximo({ui.txtLote})
        .aoEntrar(desabilita)
        .seletor([this] { AbreListaEscolha(QStringLiteral("Selecione uma Localização"), estoque::ListaLocais(m_unidade)); });
    // The lot has no picker and no blank test, so a blank lot passes and is padded to blanks.
    campo(ui.txtLote)
        .checa([this](ModoValidacao m) { return checaLote(m); })
        .proximo({ui.txtQuantidade})
        .aoEntrar(desabilita);
    campo(ui.txtQuantidade)
        .checa([this](ModoValidacao m) { return checaQuantidade(m); })
        .proximo({ui.txtAplicacao})
        .aoEntrar(desabilita);
    // Leaving the description goes to Incluir or Fim. The description itself has no check and is
    // only padded by consisteCamposMovimento.
    campo(ui.txtAplicacao)
        .checa([this](ModoValidacao m) { return checaAplicacao(m); })
        .proximo({ui.txtDescrição})
        .seletor([] { AbreGridAplicacao(true, true); });
    campo(ui.txtDescrição).proximo({ui.cmdIncluir, ui.cmdFim});

    // The chains run whether the user or the program changes a field.
    connect(ui.txtCodigoItem, &QLineEdit::textChanged, this, [this] {
        desabilitaConfirma();
        ui.grdconsulta->setVisible(false);
        ui.grdconsulta->setEnabled(false);
    });
    // Clearing m_sinal makes checaLote refuse until the document has been accepted again.
    connect(ui.txtDocumento, &QLineEdit::textChanged, this, [this] {
        desabilitaConfirma();
        m_sinal.clear();
    });
    connect(ui.txtNúmero, &QLineEdit::textChanged, this, desabilita);
    connect(ui.txtLocalização, &QLineEdit::textChanged, this, desabilita);
    // A new lot voids both the quantity and the balance read for the old lot, so an exit cannot
    // use the old limit.
    connect(ui.txtLote, &QLineEdit::textChanged, this, [this] {
        desabilitaConfirma();
        ui.txtQuantidade->clear();
        m_estoqueLote = Decimal(0);
    });
    connect(ui.txtQuantidade, &QLineEdit::textChanged, this, desabilita);

    // true steps to the previous item, and false to the next.
    conecta(ui.cmdAnterior, [this] { navega(true); });
    conecta(ui.cmdPróximo, [this] { navega(false); });
    conecta(ui.cmdIncluir, [this] { confirma(); });
    conecta(ui.cmdLimpar, [this] { limpa(); });
    conecta(ui.cmdFim, [this] { fecha(); });
}

void frmMovZQTrn::desabilitaConfirma() { ui.cmdIncluir->setEnabled(false); }

void frmMovZQTrn::carregaFicha()
{
    estoque::CarregaFichaEstoque(*this, ui.lblSaldoInicial, m_unidade, ui.txtCodigoItem->text());
}

// --- checks ---------------------------------------------------------------------------------

bool frmMovZQTrn::checaItem(ModoValidacao)
{
    if (ui.txtCodigoItem->text().isEmpty())
        return falha(QStringLiteral("Código de Item inválido. Verique e corrija"));
    // The code is padded to 16 characters. The lookup, the package size and the card all read the
    // padded text.
    ui.txtCodigoItem->setText(PreencheTexto(ui.txtCodigoItem->text(), 16));
    const QString item = ui.txtCodigoItem->text();
    const std::optional<estoque::DadosItem> dados = estoque::LeDadosItem(m_unidade, item);
    if (!dados)
        return falha(TextoItemNaoCadastrado);
    // The package size read here divides every later quantity check.
    m_embalagem = estoque::ObtemEmbalagem(m_unidade, item);
    ui.lblDescProduto->setText(estoque::TextoLinhaItem(*dados) + estoque::TextoEmbalagem(m_embalagem));
    carregaFicha();
    return true;
}

bool frmMovZQTrn::checaDocumento(ModoValidacao)
{
    if (ui.txtDocumento->text().trimmed().isEmpty())
        return falha(QStringLiteral("Código de Documento inválido, não pode estar em branco."));
    // The document code is padded to 5 characters before the lookup.
    ui.txtDocumento->setText(PreencheTexto(ui.txtDocumento->text(), 5));
    const dao::Recordset rs = sessao().banco().openRecordset(estoque::LeituraDocumento(m_unidade, ui.txtDocumento->text()));
    if (rs.eof())
        return falha(QStringLiteral("Código de Documento não cadastrado ou inválido, verifique e corrija."));
    ui.lblDescDocumento->setText(rs.text(QStringLiteral("ADOCU_DESCRICAO")));
    // The movement's sign comes from the document record. It decides later whether the lot's
    // balance limits the quantity.
    m_sinal = rs.text(QStringLiteral("ADOCU_SINAL"));
    return true;
}

bool frmMovZQTrn::checaNumero(ModoValidacao)
{
    if (ui.txtNúmero->text().trimmed().isEmpty())
        return falha(QStringLiteral("Número inválido, não pode estar em branco."));
    // An empty optional means the text is not numeric. Otherwise the field takes the returned text
    // before the zero test, so a refused zero stays shown in that form.
    const std::optional<QString> numero = estoque::NumeroMovimento(ui.txtNúmero->text());
    if (!numero)
        return falha(QStringLiteral("Número inválido, deverá ser numerico."));
    ui.txtNúmero->setText(*numero);
    if (*numero == QStringLiteral("0000000000"))
        return falha(QStringLiteral("Número inválido, deverá ser numerico e maior de zero."));
    // A number already used for this item and document is refused.
    if (Existe(estoque::LeituraNumero(m_unidade, ui.txtCodigoItem->text(), ui.txtDocumento->text(), *numero)))
        return falha(estoque::TextoNumeroCadastrado);
    return true;
}

bool frmMovZQTrn::checaLocal(ModoValidacao)
{
    if (ui.txtLocalização->text().trimmed().isEmpty())
        return falha(QStringLiteral("Código de Localização inválido, não pode estar em branco."));
    // The location is padded to 10 characters, and the description is shown without its trailing
    // blanks.
    ui.txtLocalização->setText(PreencheTexto(ui.txtLocalização->text(), 10));
    const dao::Recordset rs = sessao().banco().openRecordset(estoque::LeituraLocalMovimento(m_unidade, ui.txtLocalização->text()));
    if (rs.eof())
        return falha(QStringLiteral("Localização não cadastrada ou não pertence a depositante. Verifique e corrija"));
    ui.lblDescLocal->setText(SemBrancosFinais(rs.text(QStringLiteral("ALOCA_DESCRICAO"))));
    return true;
}

bool frmMovZQTrn::checaLote(ModoValidacao)
{
    // The balance is reset first, so any refusal, and every entry, leaves it at 0.
    m_estoqueLote = Decimal(0);
    // An empty sign means the document has not been accepted since its last change, so the
    // document field is the one named.
    if (m_sinal.isEmpty())
        return falha(QStringLiteral("Código de Documento inválido, verifique e corrija."), ui.txtDocumento);
    ui.txtLote->setText(PreencheTexto(ui.txtLote->text(), 15));
    // A movement whose item, document, number, location and lot all match an existing one is
    // refused.
    if (Existe(estoque::LeituraLancamento(m_unidade, ui.txtCodigoItem->text(), ui.txtDocumento->text(), ui.txtNúmero->text(),
                                          ui.txtLocalização->text(), ui.txtLote->text())))
        return falha(QStringLiteral("Lançamento já cadastrado, verifique e corrija."));
    // Only an exit reads the balance. A missing balance, or one of 0 or less, is refused.
    if (m_sinal == estoque::SinalSaida) {
        const std::optional<Saldo> saldo =
            LeSaldo(PostoEstoque::daSessao(),
                    ChaveSaldo{m_unidade, ui.txtCodigoItem->text(), ui.txtLocalização->text(), ui.txtLote->text()});
        if (!saldo || saldo->quantidade <= Decimal(0))
            return falha(estoque::TextoSemEstoqueMovimento);
        // The balance is rounded to a whole number, because quantities are checked as whole
        // numbers.
        m_estoqueLote = saldo->quantidade.arredondado(0);
    }
    return true;
}

bool frmMovZQTrn::checaQuantidade(ModoValidacao)
{
    // An exit may not take more than the lot holds; an entry has no limit.
    const std::optional<Decimal> limite =
        m_sinal == estoque::SinalSaida ? std::optional<Decimal>(m_estoqueLote) : std::nullopt;
    // An empty optional means the quantity was refused. On success it holds the whole number to
    // post. For an exit the limit is the lot balance, and for an entry no limit is passed.
    const std::optional<Decimal> q = estoque::ChecaQuantidade(*this, ui.txtQuantidade, limite, m_embalagem, RegrasMovimento);
    if (!q)
        return false;
    m_quantidade = *q;
    // This is the only place in this file that enables "Incluir".
    ui.cmdIncluir->setEnabled(true);
    return true;
}

bool frmMovZQTrn::checaAplicacao(ModoValidacao)
{
    if (ui.txtAplicacao->text().trimmed().isEmpty())
        return falha(QStringLiteral("Aplicação inválida, Aplicação não pode ser brancos"));
    // The code is padded to 15 characters, and the old name is cleared, so a refusal leaves no
    // stale name.
    ui.txtAplicacao->setText(PreencheTexto(ui.txtAplicacao->text(), 15));
    ui.lblNomeAplicacao->clear();
    const QString aplicacao = ui.txtAplicacao->text();
    // The permission filter depends on both the unit and the movement's sign.
    if (!ExisteAplicacao(aplicacao, QString(), sessao().EmpresaLogada, estoque::FiltroPermissaoAplicacao(m_unidade, m_sinal)))
        return falha(QStringLiteral("Aplicação não cadastrada ou sem permissão. Verifique e corrija"));
    ui.lblNomeAplicacao->setText(ObtemDescAplicacao(aplicacao, QString()).trimmed());
    const QString encerramento = AplicacaoEncerrada(aplicacao);
    // "FALSE" means the application is still open.
    if (encerramento == QLatin1String("FALSE"))
        return true;
    // An encerramento that is blank or all zeros counts as closed with no date, and is refused.
    if (encerramento.trimmed().isEmpty() || encerramento == QLatin1String("00000000"))
        return falha(QStringLiteral("Aplicação já encerrada, mas sem data. Verifique e corrija"));
    // Otherwise the closing is compared with the server's date. The message shows the stored eight
    // characters reordered as characters 7–8, 5–6, then 1–4, separated by slashes.
    if (estoque::AplicacaoEncerradaEm(encerramento, DataHoraServidor()))
        return falha(QStringLiteral("Aplicação já encerrada para esta data, data de encerramento ") + encerramento.mid(6, 2)
                     + QLatin1Char('/') + encerramento.mid(4, 2) + QLatin1Char('/') + encerramento.left(4)
                     + QStringLiteral(". Verifique e corrija"));
    return true;
}

bool frmMovZQTrn::consisteCamposMovimento()
{
    // The description is padded to 55 characters. It is not in the consistency list, so it is
    // never refused.
    ui.txtDescrição->setText(PreencheTexto(ui.txtDescrição->text(), 55));
    return consisteCampos({ui.txtCodigoItem, ui.txtDocumento, ui.txtNúmero, ui.txtLocalização, ui.txtLote,
                           ui.txtQuantidade, ui.txtAplicacao});
}

// --- buttons ----------------------------------------------------------------------------------

void frmMovZQTrn::confirma()
{
    // Every refusal path re-enables navigation. The Erro return leaves it disabled, since that
    // path ends the program.
    DesabilitaNavegacao(this, QStringLiteral("S"));
    if (!consisteCamposMovimento()) {
        HabilitaNavegacao(this, QStringLiteral("S"));
        return;
    }
    {
        Ampulheta ampulheta;
        desabilitaConfirma();
        dica(QStringLiteral("Gravando..."));
        PostoEstoque posto = PostoEstoque::daSessao();
        // The posting is given this window's observador.
        posto.observador = observador;
        estoque::MovimentoManual m;
        m.unidade = m_unidade;
        m.item = ui.txtCodigoItem->text();
        m.documento = ui.txtDocumento->text();
        m.numero = ui.txtNúmero->text();
        m.localizacao = ui.txtLocalização->text();
        m.lote = ui.txtLote->text();
        m.sinal = m_sinal;
        m.quantidade = m_quantidade;
        m.aplicacao = ui.txtAplicacao->text();
        m.observacao = ui.txtDescrição->text();
        // An Erro result returns at once and skips the rest of this method.
        if (estoque::PostaMovimento(posto, m) == estoque::ResultadoMovimento::Erro)
            return;   // the error box was shown and the program is ending
        dica(QString());
    }
    if (sessao().banco().isBroken()) {
        // The connection was lost: the posting's box told it once (or the posting stands and only
        // its release met the loss). Nothing is read until the user's next action opens the
        // connection again; the card stays as it was.
        m_semLeitura = true;
        ui.txtCodigoItem->setFocus(Qt::OtherFocusReason);
        m_semLeitura = false;
    } else if (QApplication::focusWidget() == ui.txtCodigoItem) {
        carregaFicha();
    } else {
        // The item's focus event fills the card again, now with the new row.
        ui.txtCodigoItem->setFocus(Qt::OtherFocusReason);
    }
    // Navigation is re-enabled on every path that reaches this point, whether the connection is
    // lost or not.
    HabilitaNavegacao(this, QStringLiteral("S"));
}

void frmMovZQTrn::navega(bool anterior)
{
    // The current code is padded to 16 characters so that it forms the key the neighbour query
    // starts from.
    QString item = PreencheTexto(ui.txtCodigoItem->text(), 16);
    dao::Database &banco = sessao().banco();
    dao::Recordset rs = banco.openRecordset(estoque::LeituraItemVizinho(m_unidade, item, anterior));
    if (rs.eof()) {
        // Past either end the browse wraps round.
        item = anterior ? QString(16, QLatin1Char('Z')) : QString(16, QLatin1Char(' '));
        rs = banco.openRecordset(estoque::LeituraItemVizinho(m_unidade, item, anterior));
    }
    // If even the wrapped query finds nothing, the wrap key itself is put in the field, and the
    // check below refuses it.
    if (!rs.eof())
        item = rs.text(0);
    ui.txtCodigoItem->setText(item);
    // Interactive validation loads the description, the package size and the card, or shows the
    // refusal.
    valida(ui.txtCodigoItem, ModoValidacao::Interativo);
}

void frmMovZQTrn::limpa()
{
    {
        Ampulheta ampulheta;
        ui.grdconsulta->setVisible(false);
        ui.grdconsulta->setEnabled(false);
        desabilitaConfirma();
        for (QLineEdit *c : {ui.txtCodigoItem, ui.txtDocumento, ui.txtNúmero, ui.txtLocalização, ui.txtLote,
                             ui.txtQuantidade, ui.txtAplicacao, ui.txtDescrição})
            c->clear();
        for (QLabel *l : {ui.lblDescProduto, ui.lblSaldoInicial, ui.lblDescDocumento, ui.lblDescLocal, ui.lblNomeAplicacao})
            l->clear();
        // m_sinal is cleared, so checaLote refuses until a document has been accepted again.
        m_sinal.clear();
        m_estoqueLote = Decimal(0);
        m_quantidade = Decimal(0);
        // One unit per package, as at load: a quantity typed before any item divides by it.
        m_embalagem = Decimal(1);
        restauraRotulos();
    }
    // Focus goes back to the item field, which also reloads the card through its focus hook.
    ui.txtCodigoItem->setFocus(Qt::OtherFocusReason);
}

}   // namespace zq
