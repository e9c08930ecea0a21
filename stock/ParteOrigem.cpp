/*
 * Wires the origin fields of a transfer window into the form kit and checks them in the order
 * Enter walks them: item, location, lot, quantity. Each check reads the fields through the stored
 * CamposOrigem, brings the key to its width and queries the stock for 'unidade'. The values the
 * checks leave behind (embalagem, estoqueLote, quantidade) feed the later checks and the window.
 * checaQuantidade uses the package size and lot stock that the item and lot checks set, so liga
 * must run first.
 */
#include "stock/ParteOrigem.h"

#include "core/db/BloqueioItem.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/dialogs/frmGridAll.h"
#include "stock/ConsultasEstoque.h"
#include "stock/QuantidadeEmbalagem.h"

#include <QLabel>
#include <QLineEdit>

namespace zq::estoque {

void ParteOrigem::liga(const CamposOrigem &campos, std::function<void()> carregaGrade, std::function<void()> altera,
                       QWidget *aposQuantidade)
{
    m_campos = campos;
    m_carregaGrade = std::move(carregaGrade);
    const CamposOrigem c = campos;
    // Every callback captures this, so the ParteOrigem must stay alive as long as the form can run
    // them.
    m_janela.campo(c.item)
        .checa([this](ModoValidacao) { return checaItem(); })
        .rotulo(c.rotuloItem)
        .proximo({c.localizacao})
        .aoEntrar([this, altera] {
            altera();
            m_carregaGrade();
        })
        .seletor([this] {
            AbreListaEscolha(QStringLiteral("Selecione uma Código de Item"), ListaItensComEstoque(unidade));
        });
    m_janela.campo(c.localizacao)
        .checa([this](ModoValidacao) { return checaOrigem(); })
        .rotulo(c.rotuloLocalizacao)
        .proximo({c.lote})
        .aoEntrar(altera)
        .seletor([this, c] {
            // The list follows the item text at the moment F2 is pressed, not the one seen at
            // liga.
            AbreListaEscolha(QStringLiteral("Selecione uma Localização"), ListaLocaisItem(unidade, c.item->text()));
        });
    m_janela.campo(c.lote)
        .checa([this](ModoValidacao m) { return checaLote(m); })
        .proximo({c.quantidade})
        .aoEntrar(altera)
        .seletor([this, c] {
            AbreListaEscolha(QStringLiteral("Selecione um Lote"), ListaLotes(unidade, c.item->text(), c.localizacao->text()));
        });
    m_janela.campo(c.quantidade)
        .checa([this](ModoValidacao) { return checaQuantidade(); })
        .proximo({aposQuantidade});
}

bool ParteOrigem::checaItem()
{
    // Cleared first so a refused item leaves no line of a previously accepted item.
    m_campos.descricaoItem->clear();
    if (m_campos.item->text().isEmpty())
        return m_janela.falha(QStringLiteral("Código de Item inválido. Verique e corrija"));
    // The field is rewritten at width 16, so the location and lot lookups that read it later get
    // the same key.
    m_campos.item->setText(PreencheTexto(m_campos.item->text(), 16));
    const QString item = m_campos.item->text();
    const std::optional<DadosItem> dados = LeDadosItem(unidade, item);
    if (!dados)
        return m_janela.falha(TextoItemNaoCadastrado);
    // The name stays on the line when the item then turns out to have no stock.
    m_campos.descricaoItem->setText(TextoLinhaItem(*dados));
    if (sessao().banco().openRecordset(LeituraItemComEstoque(unidade, item)).isEmpty())
        return m_janela.falha(
            QStringLiteral("Código do Item não possui material em estoque de depositantes. Verifique e corrija"));
    // The package size changes only once the item passes both lookups; a refused item keeps the
    // previous value (1 at start).
    embalagem = ObtemEmbalagem(unidade, item);
    m_campos.descricaoItem->setText(m_campos.descricaoItem->text() + TextoEmbalagem(embalagem));
    m_carregaGrade();
    return true;
}

bool ParteOrigem::checaOrigem()
{
    // Blank or all-space text is refused before padding to width 10.
    if (m_campos.localizacao->text().trimmed().isEmpty())
        return m_janela.falha(QStringLiteral("Código de Localização inválido, não pode estar em branco."));
    m_campos.localizacao->setText(PreencheTexto(m_campos.localizacao->text(), 10));
    if (sessao().banco().openRecordset(LeituraOrigem(unidade, m_campos.item->text(), m_campos.localizacao->text()))
            .isEmpty())
        return m_janela.falha(QStringLiteral("Código de Localização inválido, verifique e corrija."));
    return true;
}

bool ParteOrigem::checaLote(ModoValidacao modo)
{
    // No blank test here: the text padded to 15 goes straight to the lookup, keyed by the item and
    // location already rewritten by their checks.
    m_campos.lote->setText(PreencheTexto(m_campos.lote->text(), 15));
    const dao::Recordset rs = sessao().banco().openRecordset(
        LeituraLote(unidade, m_campos.item->text(), m_campos.localizacao->text(), m_campos.lote->text()));
    if (rs.isEmpty())
        return m_janela.falha(QStringLiteral("Código de Lote inválido, verifique e corrija."));
    estoqueLote = Decimal::deValor(rs.value(QStringLiteral("AESTQ_QTD_ESTOQUE"))).arredondado(0);
    // A quiet replay leaves the typed quantity alone; otherwise the field is preset to the lot's
    // whole stock.
    if (!emSilencio(modo))
        m_campos.quantidade->setText(estoqueLote.formata(FormatoInteiro));
    return true;
}

bool ParteOrigem::checaQuantidade()
{
    // The package question goes by the origin item's package size.
    const std::optional<Decimal> q = ChecaQuantidade(m_janela, m_campos.quantidade, estoqueLote, embalagem,
                                                     RegrasTransferencia);
    // On refusal 'quantidade' keeps the last accepted value.
    if (!q)
        return false;
    quantidade = *q;
    return true;
}

}   // namespace zq::estoque
