#include "stock/ParteOrigem.h"

#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "stock/ConsultasEstoque.h"
#include "stock/QuantidadeEmbalagem.h"

#include <QLabel>
#include <QLineEdit>

namespace zq::estoque {

void ParteOrigem::liga(const CamposOrigem &campos, std::function<void()> carregaGrade)
{
    m_campos = campos;
    m_carregaGrade = std::move(carregaGrade);
}

bool ParteOrigem::checaItem()
{
    m_campos.descricaoItem->clear();
    if (m_campos.item->text().isEmpty())
        return m_janela.falha(QStringLiteral("Código de Item inválido. Verique e corrija"));
    m_campos.item->setText(PreencheTexto(m_campos.item->text(), 16));
    const QString item = m_campos.item->text();
    const std::optional<DadosItem> dados = LeDadosItem(unidade, item);
    if (!dados)
        return m_janela.falha(QStringLiteral("Código do Item não cadastrado. Verifique e corrija"));
    // The name stays on the line when the item then turns out to have no stock.
    m_campos.descricaoItem->setText(TextoLinhaItem(*dados));
    if (sessao().banco().openRecordset(LeituraItemComEstoque(unidade, item)).isEmpty())
        return m_janela.falha(
            QStringLiteral("Código do Item não possui material em estoque de depositantes. Verifique e corrija"));
    embalagem = ObtemEmbalagem(unidade, item);
    m_campos.descricaoItem->setText(m_campos.descricaoItem->text() + TextoEmbalagem(embalagem));
    m_carregaGrade();
    return true;
}

bool ParteOrigem::checaOrigem()
{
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
    m_campos.lote->setText(PreencheTexto(m_campos.lote->text(), 15));
    const dao::Recordset rs = sessao().banco().openRecordset(
        LeituraLote(unidade, m_campos.item->text(), m_campos.localizacao->text(), m_campos.lote->text()));
    if (rs.isEmpty())
        return m_janela.falha(QStringLiteral("Código de Lote inválido, verifique e corrija."));
    estoqueLote = Decimal::deValor(rs.value(QStringLiteral("AESTQ_QTD_ESTOQUE"))).arredondado(0);
    if (!emSilencio(modo))
        m_campos.quantidade->setText(estoqueLote.formata(FormatoInteiro));
    return true;
}

bool ParteOrigem::checaQuantidade()
{
    // The package question goes by the origin item's package size.
    const std::optional<Decimal> q = ChecaQuantidade(m_janela, m_campos.quantidade, estoqueLote, embalagem,
                                                     RegrasTransferencia);
    if (!q)
        return false;
    quantidade = *q;
    return true;
}

}   // namespace zq::estoque
