/*
 * Builds shipping labels for a service's orders: it selects each volume of the orders in a number
 * range, splits a text template into comma-separated fields, fills one placeholder per field from
 * the volume's data plus a few lookups, and writes every field as one line per volume into a new
 * text file of the print folder. The batch file of that folder is then started, detached, with the
 * label file as its argument. The checks run in a fixed order (folder, volumes, template), so a
 * run that stops early creates no file. A run that fails while writing discards its file. The file
 * also supplies the SQL behind the pick lists of services and orders.
 */
#include "shipping/Etiquetas.h"

#include "core/reports/Colunas.h"
#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/db/SqlLiterais.h"
#include "core/forms/Erros.h"
#include "core/lookups/Consultas.h"
#include "picking/Juncoes.h"
#include "platform/Arquivos.h"
#include "platform/Dao.h"
#include "platform/Processos.h"
#include "shipping/PastaImpressao.h"

#include <optional>

namespace zq::etiquetas {

namespace {

// Used for the "%TOTALVOLUMES_OE%" text: volume 3 of an order with 12 volumes becomes "3/12".
const QString FormatoContagem = QStringLiteral("#,###");

// A function-local static, so one clock is shared by every run in the process. It stays empty
// until defineHoraEstacao sets it, and GeraEtiquetas then falls back to QTime::currentTime().
std::function<QTime()> &relogioEstacao()
{
    static std::function<QTime()> relogio;
    return relogio;
}

// Fits a placeholder's text to a fixed width: 26 for client and carrier names, 55 for the
// description, 16 for the item.
QString ajusta(const QString &texto, int largura) { return AlinhaEsquerda(texto, largura); }   // bytes of the file

// The errors a label run passes over: no current record, an item not in the collection, a
// disconnected object.
bool passaPor(const std::exception &e)
{
    // Only an ErroExecucao with one of these three numbers counts as passable; any other exception
    // is rethrown by lePassando.
    const auto *r = dynamic_cast<const ErroExecucao *>(&e);
    return r
        && (r->numero() == dao::ErrNoCurrentRecord || r->numero() == 3376 || r->numero() == ErroAutomacaoDesconectada);
}

// Runs one lookup for a label. A passable error yields `padrao` (0 or an empty string), so the
// label is still written; any other error reaches GeraEtiquetas, which then discards the file.
template<typename T, typename F>
T lePassando(F &&f, T padrao)
{
    try {
        return f();
    } catch (const std::exception &e) {
        if (!passaPor(e))
            throw;
        return padrao;
    }
}

// A missing or badly named template or batch: GeraEtiquetas turns these into SemOrientacao instead
// of letting them propagate.
bool faltaOrientacao(const ErroExecucao &e)
{
    return e.numero() == ErroArquivoNaoEncontrado || e.numero() == ErroNomeArquivo;
}

}   // namespace

// ---- Template reader ---------------------------------------------------------------------------

QStringList CamposModelo(const QString &texto)
{
    // All lines are flattened into one list of fields. Leading blanks are skipped and an unquoted
    // field keeps its trailing blanks. A quoted field may hold commas and ends at the closing
    // quote or at the line end. Example: `A, "B,C" x,D` then a line end gives "A", "B,C", "D".
    QStringList campos;
    const qsizetype n = texto.size();
    const auto fimLinha = [&](qsizetype i) { return texto.at(i) == QLatin1Char('\r') || texto.at(i) == QLatin1Char('\n'); };
    // Passes the line end at i (CR LF, LF or CR); returns the next line's start.
    const auto passaFim = [&](qsizetype i) {
        // A CR is taken with an optional LF after it, and a lone LF on its own, so "\r\n", "\n"
        // and "\r" each count as one line end.
        if (i < n && texto.at(i) == QLatin1Char('\r'))
            ++i;
        else if (i < n && texto.at(i) == QLatin1Char('\n'))
            return i + 1;
        if (i < n && texto.at(i) == QLatin1Char('\n'))
            ++i;
        return i;
    };
    qsizetype i = 0;
    // Empty text gives an empty list. A blank line gives one empty field, and a line end at the
    // very end of the text adds no field after it.
    while (i < n) {
        // Leading blanks.
        while (i < n && texto.at(i) == QLatin1Char(' '))
            ++i;
        QString campo;
        if (i < n && texto.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n && texto.at(i) != QLatin1Char('"') && !fimLinha(i))
                campo += texto.at(i++);
            // What follows the closing quote, up to the next comma or the line end, is passed over.
            while (i < n && texto.at(i) != QLatin1Char(',') && !fimLinha(i))
                ++i;
        } else {
            while (i < n && texto.at(i) != QLatin1Char(',') && !fimLinha(i))
                campo += texto.at(i++);
        }
        campos << campo;
        if (i >= n)
            break;
        // Example: "A,\n" gives "A" and then an empty field, both from that one line.
        if (texto.at(i) == QLatin1Char(',')) {
            ++i;
            // A comma at the very end of a line leaves one more, empty, field on that line.
            if (i >= n || fimLinha(i)) {
                campos << QString();
                i = passaFim(i);
            }
            continue;
        }
        i = passaFim(i);
    }
    return campos;
}

// ---- Placeholders ------------------------------------------------------------------------------

const QStringList Marcadores = {
    QStringLiteral("%NUMERO_NFF%"),    QStringLiteral("%DATA_EMISSAO%"), QStringLiteral("%DESCCLIENTE%"),
    QStringLiteral("%DESCPRODUTO%"),   QStringLiteral("%EAN18PRODUTO%"), QStringLiteral("%DESCTRANSP%"),
    QStringLiteral("%TOTALVOLUMES_OE%"), QStringLiteral("%COD_PRODUTO%"),
};

QString PreencheCampo(const QString &campo, const DadosEtiqueta &d)
{
    // The placeholders are tried in list order. Only the first one found in a field is replaced,
    // and only at its first occurrence; a second placeholder in the same field stays as text. The
    // case numbers follow the positions in Marcadores, so reordering the list changes which value
    // fills which placeholder.
    for (qsizetype k = 0; k < Marcadores.size(); ++k) {
        const QString &m = Marcadores.at(k);
        const qsizetype pos = campo.indexOf(m, 0, Qt::CaseSensitive);
        if (pos < 0)
            continue;
        QString valor;
        switch (k) {
        case 0: valor = d.numeroNF; break;
        case 1: valor = TextoDataBarras(d.emissao); break;
        case 2: valor = ajusta(d.nomeCliente, 26); break;
        case 3: valor = ajusta(d.descricao, 55); break;
        case 4: valor = d.codigoExterno; break;
        case 5: valor = ajusta(d.nomeTransportadora, 26); break;
        case 6:
            valor = Decimal(d.sequencia).formata(FormatoContagem) + QLatin1Char('/')
                    + Decimal(d.totalVolumes).formata(FormatoContagem);
            break;
        // Index 7, "%COD_PRODUTO%".
        default: valor = ajusta(d.item, 16); break;
        }
        QString saida = campo;
        return saida.replace(pos, m.size(), valor);
    }
    return campo;
}

// ---- Selection ---------------------------------------------------------------------------------

QString SqlSelecao(const SelecaoEtiquetas &s, OrdemSelecao ordem, const QString &servidor)
{
    Condicoes juncoes = juncao::MesmaOrdem(QStringLiteral("ORDEMEXP"), QStringLiteral("ATENDIMENTODET"));
    juncoes.e(juncao::OrdemVolumes())
        .e(juncao::NomeParceiro(QStringLiteral("ORDEMEXP.TIPO_EMPRESA"), QStringLiteral("ORDEMEXP.COD_EMPRESA")))
        .ondeColunas(QStringLiteral("ORDEMEXPVOL.COD_ITEM"), QStringLiteral("ENGAITCD.AITCD_COD_ITEM"));
    // The label ordering (carrier, order, volume) keeps each order's volumes together.
    // GeraEtiquetas relies on this to restart the volume count when the carrier or the order
    // changes. The list ordering puts the depositor before the order.
    const QString ordenacao = ordem == OrdemSelecao::Lista
        ? QStringLiteral("ORDER BY ORDEMEXP.TIPO_TRANS, ORDEMEXP.TRANSPORTADORA, ATENDIMENTODET.TIPO_DEPOSITANTE, "
                         "ATENDIMENTODET.DEPOSITANTE, ORDEMEXP.NUMERO_OE, ORDEMEXPVOL.NUMERO_VOLUME")
        : QStringLiteral("ORDER BY ORDEMEXP.TIPO_TRANS, ORDEMEXP.TRANSPORTADORA, ORDEMEXP.NUMERO_OE, ORDEMEXPVOL.NUMERO_VOLUME");
    return Comando::selecao(
               QStringLiteral("ATENDIMENTODET.UNIDADE, ORDEMEXP.NUMERO_OE, ORDEMEXP.NUMERO_NFF, ORDEMEXP.TIPO_TRANS, "
                              "ORDEMEXP.TRANSPORTADORA, ORDEMEXP.DATA_EMISSAO_OE, ORDEMEXP.TIPO_EMPRESA AS TIPO_CLIENTE, "
                              "ORDEMEXP.COD_EMPRESA AS CLIENTE, SUPAEMPR.AEMPR_RAZAO_SOCIAL AS NOME_CLIENTE, "
                              "ORDEMEXPVOL.COD_ITEM, ORDEMEXPVOL.PESO_BRT_ITEM, ORDEMEXPVOL.QTD_VOLUME_OE, "
                              "ORDEMEXPVOL.NUMERO_VOLUME, ENGAITCD.AITCD_DESCRICAO AS DESCRICAO, "
                              "ENGAITCD.AITCD_UNID_MEDIDA AS UNID_MED"),
               QStringLiteral("ATENDIMENTODET, ORDEMEXP, SUPAEMPR, ORDEMEXPVOL, ENGAITCD"))
        .onde(s.servico.condicoes(QStringLiteral("ATENDIMENTODET")))
        .onde(Condicoes().ondeFaixaTexto(QStringLiteral("ATENDIMENTODET.NUMERO_OE"), s.ordemInicial, s.ordemFinal, 10))
        .onde(juncoes)
        .resto(ordenacao)
        .sql(servidor);
}

// Each row becomes one VolumeEtiqueta in query order; no rows gives an empty vector.
std::vector<VolumeEtiqueta> Selecao(const PostoEstoque &posto, const SelecaoEtiquetas &s, OrdemSelecao ordem)
{
    std::vector<VolumeEtiqueta> volumes;
    dao::Recordset rs = posto.consulta(SqlSelecao(s, ordem, posto.servidor()));
    for (; !rs.eof(); rs.moveNext()) {
        VolumeEtiqueta v;
        v.unidade = rs.text(QStringLiteral("UNIDADE"));
        v.ordem = rs.text(QStringLiteral("NUMERO_OE"));
        v.numeroNF = rs.text(QStringLiteral("NUMERO_NFF"));
        v.tipoTransportadora = rs.text(QStringLiteral("TIPO_TRANS"));
        v.transportadora = rs.text(QStringLiteral("TRANSPORTADORA"));
        v.emissao = DataLida(rs.value(QStringLiteral("DATA_EMISSAO_OE")));
        v.tipoCliente = rs.text(QStringLiteral("TIPO_CLIENTE"));
        v.cliente = rs.text(QStringLiteral("CLIENTE"));
        v.nomeCliente = rs.text(QStringLiteral("NOME_CLIENTE"));
        v.item = rs.text(QStringLiteral("COD_ITEM"));
        v.pesoBruto = Decimal::deValor(rs.value(QStringLiteral("PESO_BRT_ITEM")));
        v.quantidade = Decimal::deValor(rs.value(QStringLiteral("QTD_VOLUME_OE")));
        v.volume = rs.text(QStringLiteral("NUMERO_VOLUME"));
        v.descricao = rs.text(QStringLiteral("DESCRICAO"));
        v.unidadeMedida = rs.text(QStringLiteral("UNID_MED"));
        volumes.push_back(std::move(v));
    }
    return volumes;
}

// Builds one SELECT per state, each with its own test on the dates, joined by UNION ALL and sorted
// by code. The state's name is written into the SQL as a literal for NOME.
QString SqlListaAtendimentos(const ChaveDepositante &chave, const QString &servidor)
{
    struct Parte {
        atendimento::Estado estado;
        const char *impressao, *confirmacao, *encerramento;
    };
    // A null print test skips both the print and the confirmation test, so a closed service is
    // listed whatever those two dates hold.
    const Parte partes[] = {
        {atendimento::Estado::AImprimir, "IS NULL", "IS NOT NULL", "IS NULL"},
        {atendimento::Estado::AConfirmar, "IS NULL", "IS NULL", "IS NULL"},
        {atendimento::Estado::AEncerrar, "IS NOT NULL", "IS NOT NULL", "IS NULL"},
        {atendimento::Estado::Encerrado, nullptr, nullptr, "IS NOT NULL"},
    };
    // A service counts when one of its orders has a volume.
    const Comando comVolumes =
        Comando::selecao(QStringLiteral("*"), QStringLiteral("ATENDIMENTODET, ORDEMEXPVOL"))
            .onde(juncao::MesmoServico(QStringLiteral("ATENDIMENTODET"), QStringLiteral("ATENDIMENTO")))
            .onde(juncao::MesmaOrdem(QStringLiteral("ORDEMEXPVOL"), QStringLiteral("ATENDIMENTODET")));
    QStringList selects;
    for (const Parte &p : partes) {
        Comando c = Comando::selecao(QStringLiteral("DISTINCT ATENDIMENTO.ATENDIMENTO AS CODIGO, ")
                                         + LivreSQL(atendimento::NomeEstado(p.estado)) + QStringLiteral(" AS NOME"),
                                     QStringLiteral("ATENDIMENTO"));
        c.onde(chave.condicoes(QStringLiteral("ATENDIMENTO")));
        if (p.impressao)
            c.ondeExpressao(QStringLiteral("ATENDIMENTO.DATA_IMPRESSAO ") + QString::fromLatin1(p.impressao))
                .ondeExpressao(QStringLiteral("ATENDIMENTO.DATA_CONFIRMACAO ") + QString::fromLatin1(p.confirmacao));
        c.ondeExpressao(QStringLiteral("ATENDIMENTO.DATA_ENCERRAMENTO ") + QString::fromLatin1(p.encerramento));
        c.onde(Condicoes().ondeExiste(comVolumes));
        selects << c.sql(servidor);
    }
    return selects.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 1");
}

}   // namespace zq::etiquetas

// By its qualified name: the closing and volume units have a function of this name.
namespace zq {

// Lists the service's orders that are linked through juncao::OrdemDesde and have at least one
// volume, by number, with the issue date as NOME.
QString etiquetas::SqlListaOrdens(const ChaveAtendimento &servico, const QString &servidor)
{
    const Comando comVolumes = Comando::selecao(QStringLiteral("*"), QStringLiteral("ORDEMEXPVOL"))
                                   .onde(juncao::OrdemVolumes());
    return Comando::selecao(QStringLiteral("ORDEMEXP.NUMERO_OE AS CODIGO, ORDEMEXP.DATA_EMISSAO_OE AS NOME"),
                            QStringLiteral("ATENDIMENTODET CROSS JOIN ORDEMEXP"))
        .onde(servico.condicoes(QStringLiteral("ATENDIMENTODET")))
        .onde(juncao::OrdemDesde(QStringLiteral("ORDEMEXP"), QStringLiteral("ATENDIMENTODET")))
        .onde(Condicoes().ondeExiste(comVolumes))
        .resto(QStringLiteral("ORDER BY 1"))
        .sql(servidor);
}

}   // namespace zq

namespace zq::etiquetas {

int TotalVolumes(const PostoEstoque &posto, const ChaveDepositante &chave, const QString &ordem)
{
    // The order number is padded to 10 characters to match the stored key. The count covers every
    // volume row of the depositor's order, not only the selected ones.
    dao::Recordset rs = posto.consulta(Comando::selecao(QStringLiteral("COUNT(*) AS TOTAL_VOL"), QStringLiteral("ORDEMEXPVOL"))
                                           .onde(chave.condicoes())
                                           .onde(QStringLiteral("NUMERO_OE"), Texto(ordem, 10))
                                           .sql(posto.servidor()));
    // Gives 0 when no row comes back.
    return rs.eof() ? 0 : rs.value(QStringLiteral("TOTAL_VOL")).toInt();
}

QString CodigoExterno(const PostoEstoque &posto, const QString &item)
{
    dao::Recordset rs = posto.consulta(Comando::selecao(QStringLiteral("ADFIT_COD_EXTERNO"), QStringLiteral("VNDADFIT"))
                                           .onde(QStringLiteral("ADFIT_COD_ITEM"), Texto(item, 16))
                                           .sql(posto.servidor()));
    // An item with no VNDADFIT row gives an empty code.
    return rs.eof() ? QString() : rs.text(QStringLiteral("ADFIT_COD_EXTERNO"));
}

// ---- The label run -----------------------------------------------------------------------------

QString BaseArquivoEtiquetas(const QDate &dataServidor, const QTime &horaEstacao)
{
    // Server day and month plus station hour and minute: 5 March at 14:07 gives "ET05031407".
    return QStringLiteral("ET") + dataServidor.toString(QStringLiteral("ddMM")) + horaEstacao.toString(QStringLiteral("HHmm"));
}

void defineHoraEstacao(std::function<QTime()> relogio) { relogioEstacao() = std::move(relogio); }

ResultadoEtiquetas GeraEtiquetas(const PostoEstoque &posto, const PastaImpressao &pasta, const SelecaoEtiquetas &s)
{
    ResultadoEtiquetas r;
    // An invalid folder, no volumes or an unusable template each return before any file is
    // created.
    if (!pasta.valida()) {
        r.desfecho = Desfecho::PastaInvalida;
        return r;
    }
    const std::vector<VolumeEtiqueta> volumes = Selecao(posto, s, OrdemSelecao::Etiquetas);
    if (volumes.empty()) {
        r.desfecho = Desfecho::SemVolumes;
        return r;
    }

    // The template, read once before any file is made: missing, unreadable or blank, there is
    // nothing to print and the run stops with nothing written.
    QStringList campos;
    try {
        const QString modelo = pasta.leTexto(NomeModelo);
        if (modelo.trimmed().isEmpty()) {
            r.desfecho = Desfecho::SemOrientacao;
            return r;
        }
        campos = CamposModelo(modelo);
    } catch (const ErroExecucao &e) {
        r.desfecho = Desfecho::SemOrientacao;
        // A template that is there but cannot be read: its file and the system's reason.
        if (const auto *arquivo = dynamic_cast<const ErroArquivo *>(&e); arquivo && arquivo->numero() != ErroArquivoNaoEncontrado)
            r.motivo = arquivo->aviso();
        return r;
    }

    // The date comes from the server and the time from the station (the hook or its own clock).
    const QDate dia = DataHoraServidor(posto.banco(), posto.servidor()).date();
    const QTime hora = relogioEstacao() ? relogioEstacao()() : QTime::currentTime();
    ArquivoTexto saida = pasta.criaNovo(BaseArquivoEtiquetas(dia, hora), QStringLiteral(".TXT"));
    const ChaveDepositante &chave = s.servico;

    try {
        const VolumeEtiqueta *anterior = nullptr;
        DadosEtiqueta d;
        for (const VolumeEtiqueta &v : volumes) {
            // A new carrier or order restarts the count and reads that order's total once.
            // Example: three volumes of order A, then one of order B, give 1/3, 2/3, 3/3, then 1/1
            // when the counts agree with the selection.
            if (!anterior || v.tipoTransportadora != anterior->tipoTransportadora
                || v.transportadora != anterior->transportadora || v.ordem != anterior->ordem) {
                d.sequencia = 1;
                d.totalVolumes = lePassando<int>([&] { return TotalVolumes(posto, chave, v.ordem); }, 0);
            } else {
                ++d.sequencia;
            }
            // This points into `volumes`, which is neither changed nor freed during the loop.
            anterior = &v;
            d.numeroNF = v.numeroNF;
            d.emissao = v.emissao;
            d.nomeCliente = v.nomeCliente;
            d.descricao = v.descricao;
            d.item = v.item;
            // A failed lookup leaves the carrier name blank instead of stopping the run.
            d.nomeTransportadora = lePassando<QString>(
                [&] { return ObtemNomeEmpresa(v.tipoTransportadora, v.transportadora, QStringLiteral("R")); }, {});
            d.codigoExterno = lePassando<QString>([&] { return CodigoExterno(posto, v.item); }, {});
            // Each template field becomes one line per volume, so 5 fields and 4 volumes give 20
            // lines.
            for (const QString &campo : campos)
                saida.escreveLinha(PreencheCampo(campo, d));
            ++r.etiquetas;
        }
        saida.fecha();
    } catch (...) {
        // A run that failed half-way leaves no label file.
        saida.descarta();
        r.etiquetas = 0;
        throw;
    }
    // From here on the label file stays, even when the batch cannot be started.
    r.arquivo = saida.caminho();

    try {
        const QString lote = pasta.localiza(NomeLote);
        // Turned into an error so that the handler below maps it to SemOrientacao, like a badly
        // named batch.
        if (lote.isEmpty())
            throw ErroExecucao(ErroArquivoNaoEncontrado, QStringLiteral("Arquivo não encontrado: ") + pasta.caminho(NomeLote));
        // Detached, not awaited: the batch reads the label file as its one argument.
        if (!processos().inicia(InterpretadorLote, {lote, r.arquivo}, pasta.pasta())) {
            // The label file and its count are kept in `r` for the caller.
            r.desfecho = Desfecho::SemOrientacao;
            return r;
        }
    } catch (const ErroExecucao &e) {
        // Any other failure propagates, and the label file already written stays on disk.
        if (!faltaOrientacao(e))
            throw;
        r.desfecho = Desfecho::SemOrientacao;
        return r;
    }
    r.desfecho = Desfecho::Geradas;
    return r;
}

}   // namespace zq::etiquetas
