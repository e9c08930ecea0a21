#include "picking/ImportacaoOrdens.h"

#include "core/reports/Colunas.h"
#include "core/db/Carimbos.h"
#include "core/db/Comando.h"
#include "core/db/Estatisticas.h"
#include "core/db/Conversoes.h"
#include "core/db/SqlLiterais.h"
#include "core/forms/Erros.h"
#include "core/forms/Mensagens.h"
#include "picking/RegistrosOrdem.h"
#include "platform/Arquivos.h"
#include "platform/ListasArquivos.h"
#include "platform/RegistrosSequenciais.h"
#include "platform/Termino.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <optional>
#include <set>

namespace zq {

namespace {

// The file is rejected at once: the error box was shown, nothing further of the file is read.
struct FalhaArquivo {};

// The header of the current invoice met an order another station wrote since this file's checks
// read the orders: the file is rejected as an import of what was already imported, without a box.
struct OrdemDeOutraEstacao {};

const QString VerifiqueCorrija = QStringLiteral(". Verifique e corrija");

// The first control character of a record (NUL, tab, a lone carriage return...: the line ends
// that split the records are not in it), -1 when it has none.
qsizetype posicaoControle(const QString &registro)
{
    for (qsizetype i = 0; i < registro.size(); ++i)
        if (registro[i].category() == QChar::Other_Control)
            return i;
    return -1;
}

// The record as the occurrence list can show it: every control character a blank.
QString semControles(QString registro)
{
    for (QChar &c : registro)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return registro;
}

// A line number as a key: its two characters (the field is always two wide).
quint32 chaveLinha(const QString &linha)
{
    const char16_t a = linha.size() > 0 ? linha[0].unicode() : 0, b = linha.size() > 1 ? linha[1].unicode() : 0;
    return (quint32(a) << 16) | b;
}

}   // namespace

struct ImportacaoOrdens::Cache {
    // An item as the run met it: its net weight (nullopt when the item is not registered) and,
    // once a line wrote them, the literals of its code and weight.
    struct Item {
        std::optional<Decimal> peso;
        std::optional<Valor> codigo, pesoLiquido;
    };
    QHash<QString, bool> parceiros;   // type + code
    QHash<QString, Item> itens;       // by code as the file has it
};

ImportacaoOrdens::ImportacaoOrdens(const PostoEstoque &posto, const QString &unidade, const QString &depositante)
    : m_posto(posto),
      m_unidade(AlinhaEsquerda(unidade, 8)),
      m_depositante(depositante.trimmed().rightJustified(5, QLatin1Char('0')).right(5)),
      m_cache(std::make_shared<Cache>())
{
}

void ImportacaoOrdens::emite(const QString &texto, const QString &relatorio, TipoOcorrencia tipo) const
{
    if (saida)
        saida({texto, relatorio, tipo});
}

// ---- One file --------------------------------------------------------------------------------

struct ImportacaoOrdens::Estado {
    ImportacaoOrdens &imp;
    const PostoEstoque &posto;
    bool rejeitado = false;
    bool temCabecalho = false;          // a "P1" was read
    QString notaImportada;              // the invoice an earlier import already holds (the refusal's)
    RegistroP1 p1;
    bool ordemCriada = false;           // the current invoice's order was inserted
    QSet<quint32> linhasOrdem;          // the lines this file wrote into that order (chaveLinha)
    // The invoice's lines go to the database in one statement when its order ends (the next
    // "P1" or the end of the file): one statement per invoice instead of one per line.
    std::optional<Comando> linhasPendentes;
    std::vector<QString> ordens;        // every order the file created
    // The file's invoice and order numbers that already have an order: read once when the
    // file's transaction begins, then kept up to date with the orders the file creates.
    QSet<QString> notasComOrdem, numerosComOrdem;

    // What every line of the file writes alike.
    const Valor empresa = Texto(posto.empresa(), 2);
    const Valor unidade = Texto(imp.m_unidade, 8);
    const Valor tipoDepositante = Texto(QStringLiteral("D"), 1);
    const Valor depositante = Texto(imp.m_depositante, 5);
    const Valor branco2 = Texto(QString(), 2), branco3 = Texto(QString(), 3), branco10 = Texto(QString(), 10);
    const Valor branco15 = Texto(QString(), 15);
    const Valor matricula = Texto(posto.matricula(), 15);
    const Valor horaImportacao = DataHora(imp.m_horaImportacao).para(posto.servidor());
    std::optional<Valor> numeroOrdem;   // the current invoice's

    QString servidor() const { return posto.servidor(); }

    // The order key's conditions (ORDEMEXP or the table named).
    Condicoes chave(const QString &tabela) const
    {
        Condicoes c;
        c.onde(tabela + QStringLiteral(".EMPRESA"), empresa)
            .onde(tabela + QStringLiteral(".UNIDADE"), unidade)
            .onde(tabela + QStringLiteral(".TIPO_DEPOSITANTE"), tipoDepositante)
            .onde(tabela + QStringLiteral(".DEPOSITANTE"), depositante);
        return c;
    }

    // A look-up: a database error shows the error box with the look-up's context and rejects the file.
    bool existe(const QString &sql, const QString &contexto)
    {
        try {
            return !posto.consulta(sql).isEmpty();
        } catch (const std::exception &e) {
            MostraErro(e, contexto);
            throw FalhaArquivo{};
        }
    }

    // Which of the numbers already have an order of the depositor, by invoice number (porNota)
    // or by order number; a few statements for the whole file instead of two per invoice. A
    // database error shows the error box with the look-up's context and rejects the file.
    void leOrdensExistentes(bool porNota, const std::set<QString> &numeros)
    {
        const QString coluna = porNota ? QStringLiteral("ORDEMEXP.NUMERO_NFF") : QStringLiteral("ORDEMEXP.NUMERO_OE");
        QSet<QString> &achados = porNota ? notasComOrdem : numerosComOrdem;
        const size_t bloco = 200;
        std::vector<Valor> valores;
        QString primeiro;
        auto consulta = [&] {
            try {
                dao::Recordset rs = posto.consulta(Comando::selecao(coluna, QStringLiteral("ORDEMEXP"))
                                                       .onde(chave(QStringLiteral("ORDEMEXP")))
                                                       .ondeEm(coluna, valores)
                                                       .sql(servidor()));
                for (; !rs.eof(); rs.moveNext())
                    achados.insert(SemBrancosFinais(rs.text(0)));
            } catch (const std::exception &e) {
                MostraErro(e, QStringLiteral("Erro verificando ordem de expedição/NF: ") + primeiro);
                throw FalhaArquivo{};
            }
            valores.clear();
        };
        for (const QString &n : numeros) {
            if (valores.empty())
                primeiro = n;
            valores.push_back(Texto(n, 10));
            if (valores.size() == bloco)
                consulta();
        }
        if (!valores.empty())
            consulta();
    }

    // Before the first record: the orders the file's headers would meet.
    void preparaConsultas(const QStringList &registros)
    {
        std::set<QString> notas, numeros;
        for (const QString &r : registros) {
            if (!r.startsWith(QLatin1String("P1")))
                continue;
            const RegistroP1 p = RegistroP1::le(r, imp.m_depositante);
            notas.insert(p.notaFiscal);
            numeros.insert(p.numeroOrdem);
        }
        leOrdensExistentes(true, notas);
        leOrdensExistentes(false, numeros);
    }

    // An order of the depositor with the invoice number (porNota) or the order number.
    bool existeOrdemImportada(bool porNota, const QString &numero) const
    {
        return (porNota ? notasComOrdem : numerosComOrdem).contains(numero);
    }

    bool existeEmpresa(const QString &tipo, const QString &codigo)
    {
        const QString k = tipo + codigo;
        const auto it = imp.m_cache->parceiros.constFind(k);
        if (it != imp.m_cache->parceiros.constEnd())
            return *it;
        const bool r = existe(Comando::selecao(QStringLiteral("AEMPR_CODIGO"), QStringLiteral("SUPAEMPR"))
                                  .onde(QStringLiteral("AEMPR_TIPO"), Texto(tipo, 1))
                                  .onde(QStringLiteral("AEMPR_CODIGO"), Texto(codigo, 5))
                                  .sql(servidor()),
                              QStringLiteral("Erro verificando empresa: ") + tipo + QLatin1Char('-') + codigo);
        imp.m_cache->parceiros[k] = r;
        return r;
    }

    // The item: its net weight (0 without a VNDADFIT row), nullopt when it is not registered.
    Cache::Item &produto(const QString &item)
    {
        const auto it = imp.m_cache->itens.find(item);
        if (it != imp.m_cache->itens.end())
            return *it;
        const QString contexto = QStringLiteral("Erro verificando produto: ") + item;
        std::optional<Decimal> r;
        try {
            if (!posto.consulta(Comando::selecao(QStringLiteral("AITCD_COD_ITEM"), QStringLiteral("ENGAITCD"))
                                    .onde(QStringLiteral("AITCD_COD_ITEM"), Texto(item, 16))
                                    .sql(servidor()))
                     .isEmpty()) {
                dao::Recordset rs = posto.consulta(Comando::selecao(QStringLiteral("ADFIT_PESO_LIQUIDO"), QStringLiteral("VNDADFIT"))
                                                       .onde(QStringLiteral("ADFIT_COD_ITEM"), Texto(item, 16))
                                                       .sql(servidor()));
                r = rs.isEmpty() ? Decimal() : TextoParaNumero(rs.text(0));
            }
        } catch (const std::exception &e) {
            MostraErro(e, contexto);
            throw FalhaArquivo{};
        }
        Cache::Item &novo = imp.m_cache->itens[item];
        novo.peso = r;
        return novo;
    }

    // A write of the file: a refusal shows its box and rejects the file at once. 'cabecalho': the
    // order header, whose duplicate key is another station's import of the same order.
    void grava(const QString &sql, bool cabecalho = false)
    {
        try {
            posto.executa(sql);
        } catch (const dao::DaoError &e) {
            if (cabecalho && e.isDuplicateKey())
                throw OrdemDeOutraEstacao{};
            if (e.isLocked())
                Aviso(TextoRegistroBloqueado);
            else
                MostraErro(e);
            throw FalhaArquivo{};
        } catch (const std::exception &e) {
            MostraErro(e);
            throw FalhaArquivo{};
        }
    }

    void recusa(const QString &lista, const QString &relatorio)
    {
        imp.emite(lista, relatorio, TipoOcorrencia::Mensagem);
        rejeitado = true;
    }

    void recusaNotaImportada()
    {
        const QString t = QStringLiteral("A nota fiscal nº ") + p1.notaFiscal + QStringLiteral(" já foi importada.");
        recusa(t + QStringLiteral(" Verifique e corrija"), t);
        notaImportada = p1.notaFiscal;
    }

    void recusaOrdemImportada()
    {
        recusa(QStringLiteral("A ordem de expedição nº ") + p1.numeroOrdem + QStringLiteral(" já foi importada. Verifique e corrija"),
               QStringLiteral("A ordem de expedição nº. ") + p1.numeroOrdem + QStringLiteral(" já foi importada."));
    }

    void descarregaLinhas()
    {
        if (!linhasPendentes)
            return;
        const QString sql = linhasPendentes->sql(servidor());
        linhasPendentes.reset();
        grava(sql);
    }

    void registroP1(const QString &registro)
    {
        descarregaLinhas();
        p1 = RegistroP1::le(registro, imp.m_depositante);
        numeroOrdem = Texto(p1.numeroOrdem, 10);
        temCabecalho = true;
        ordemCriada = false;
        linhasOrdem.clear();
        if (existeOrdemImportada(true, p1.notaFiscal))
            return recusaNotaImportada();
        // The order number found where the invoice was not: another station may have committed
        // the same invoice between the two reads; the invoice is read once more to tell.
        if (existeOrdemImportada(false, p1.numeroOrdem)) {
            leOrdensExistentes(true, {p1.notaFiscal});
            if (existeOrdemImportada(true, p1.notaFiscal))
                return recusaNotaImportada();
        }
        if (existeOrdemImportada(false, p1.numeroOrdem))
            return recusaOrdemImportada();
        if (!existeEmpresa(p1.tipoCliente, p1.cliente)) {
            const QString t = QStringLiteral("Cliente não cadastrado: ") + p1.tipoCliente + QLatin1Char('-') + p1.cliente;
            return recusa(t + VerifiqueCorrija, t);
        }
        if (!existeEmpresa(QStringLiteral("T"), p1.transportadora)) {
            const QString t = QStringLiteral("Transportadora não cadastrada: T-") + p1.transportadora;
            return recusa(t + VerifiqueCorrija, t);
        }
        if (!DataEmissaoValida(p1.emissao)) {
            const QString t = QStringLiteral("Data de Emissão invalida: ") + DataEmissaoTexto(p1.emissao);
            return recusa(t + VerifiqueCorrija, t);
        }
    }

    void registroP2(const QString &registro)
    {
        const RegistroP2 p2 = RegistroP2::le(registro);
        const QString notaAtual = temCabecalho ? p1.notaFiscal : QString();
        if (!temCabecalho || p2.notaFiscal != notaAtual) {
            const QString t = QStringLiteral("A nota fiscal do header nº ") + notaAtual + QStringLiteral(" difere do nº informado na linha: ")
                              + p2.notaFiscal;
            return recusa(t + VerifiqueCorrija, t);
        }
        auto nl = [&] { return p2.notaFiscal + QLatin1Char('/') + p2.linha; };
        // The lines already imported for this invoice and its order number are the ones this file
        // wrote: the checks of its "P1" found neither the invoice nor the order number in this
        // file's transaction, so no line of another import can join them; an order another
        // station writes meanwhile makes this file's header insert fail instead (its key is the
        // same), which rejects the file. The order's lines being the invoice's, a line found by
        // its order number is one found by its invoice first.
        const bool linhaGravada = linhasOrdem.contains(chaveLinha(p2.linha));
        if (linhaGravada) {
            const QString t = QStringLiteral("A linha da nota fiscal nº ") + nl() + QStringLiteral(" já foi importada.");
            return recusa(t + QStringLiteral(" Verifique e corrija"), t);
        }
        Cache::Item &produtoLinha = produto(p2.item);
        const std::optional<Decimal> &peso = produtoLinha.peso;
        if (!peso) {
            const QString t = QStringLiteral("Produto informado na linha da nota fiscal (") + nl() + QStringLiteral(") não cadastrado: ") + p2.item;
            return recusa(t + VerifiqueCorrija, t);
        }
        if (!p2.quantidadeValida()) {
            const QString resto = QStringLiteral(" da linha da nota fiscal (") + nl() + QStringLiteral(") inválida: ") + p2.quantidadeTexto;
            return recusa(QStringLiteral("Quantidade") + resto + VerifiqueCorrija, QStringLiteral("Quantidadeda") + resto.mid(3));
        }
        const Decimal quantidade = p2.quantidade();
        Decimal valor = p2.valor();
        if (valor.ehNegativo())
            valor = Decimal();

        // The header goes in with the invoice's first good line. The checks of its "P1" ran in
        // this file's transaction: a header another station wrote since makes the insert fail,
        // which rejects this file and leaves that station's order alone.
        if (!ordemCriada) {
            grava(Comando::insercao(QStringLiteral("ORDEMEXP"))
                      .valor(QStringLiteral("EMPRESA"), empresa)
                      .valor(QStringLiteral("UNIDADE"), unidade)
                      .valor(QStringLiteral("TIPO_DEPOSITANTE"), tipoDepositante)
                      .valor(QStringLiteral("DEPOSITANTE"), depositante)
                      .valor(QStringLiteral("NUMERO_OE"), *numeroOrdem)
                      .valor(QStringLiteral("TIPO_EMPRESA"), Texto(p1.tipoCliente, 1))
                      .valor(QStringLiteral("COD_EMPRESA"), Texto(p1.cliente, 5))
                      .valor(QStringLiteral("TIPO_TRANS"), Texto(QStringLiteral("T"), 1))
                      .valor(QStringLiteral("TRANSPORTADORA"), Texto(p1.transportadora, 5))
                      .valor(QStringLiteral("TIPO_REDES"), Texto(QStringLiteral("T"), 1))
                      .valor(QStringLiteral("REDESPACHO"), Texto(p1.redespacho, 5))
                      .valor(QStringLiteral("END_ENTR_PEDIDO"), Texto(p1.endereco, 2))
                      .valor(QStringLiteral("MATR_EMISSAO_OE"), matricula)
                      .valor(QStringLiteral("DATA_EMISSAO_OE"), Data(DataEmissao(p1.emissao)))
                      .valor(QStringLiteral("MATR_IMPORTA_OE"), matricula)
                      .valor(QStringLiteral("DATA_IMPORTA_OE"), horaImportacao)
                      .valor(QStringLiteral("MATR_ENCERRA_OE"), branco15)
                      .valor(QStringLiteral("LOCAL_ESTOQUE"), branco10)
                      .valor(QStringLiteral("STATUS_OE"), Texto(QStringLiteral("I"), 1))
                      .valor(QStringLiteral("NUMERO_NFF"), Texto(p1.notaFiscal, 10))
                      .sql(servidor()),
                  true);
            ordemCriada = true;
            ordens.push_back(p1.numeroOrdem);
            notasComOrdem.insert(p1.notaFiscal);
            numerosComOrdem.insert(p1.numeroOrdem);
            if (imp.observador)
                imp.observador(PassoImportacao::AposCabecalho, p1.numeroOrdem);
        }
        try {
            if (linhasPendentes)
                linhasPendentes->linha();
            else
                linhasPendentes = Comando::insercao(QStringLiteral("ORDEMEXPNF"));
            const Valor linha = Texto(p2.linha, 2);
            if (!produtoLinha.codigo)
                produtoLinha.codigo = Texto(p2.item, 16);
            if (!produtoLinha.pesoLiquido)
                produtoLinha.pesoLiquido = Numero(peso->ehNegativo() ? Decimal() : *peso, 18, 3);
            linhasPendentes->valor(QStringLiteral("EMPRESA"), empresa)
                .valor(QStringLiteral("UNIDADE"), unidade)
                .valor(QStringLiteral("TIPO_DEPOSITANTE"), tipoDepositante)
                .valor(QStringLiteral("DEPOSITANTE"), depositante)
                .valor(QStringLiteral("NUMERO_OE"), *numeroOrdem)
                .valor(QStringLiteral("LINHA_OE"), linha)
                .valor(QStringLiteral("LINHA_NFF"), linha)
                .valor(QStringLiteral("COD_ITEM"), *produtoLinha.codigo)
                .valor(QStringLiteral("PESO_LIQ_ITEM"), *produtoLinha.pesoLiquido)
                .valor(QStringLiteral("QUANTIDADE_OE"), Numero(quantidade, 18, 3))
                .valor(QStringLiteral("VALOR_LINHA_NFF"), Numero(valor, 13, 2))
                .valor(QStringLiteral("NUMERO_PEDIDO"), branco10)
                .valor(QStringLiteral("LINHA_PEDIDO"), branco2)
                .valor(QStringLiteral("ENTREGA_PEDIDO"), branco3)
                .valor(QStringLiteral("APLICACAO"), Texto(p2.aplicacao, 15));
        } catch (const std::exception &e) {
            // A number wider than its column: the line's write fails.
            MostraErro(e);
            throw FalhaArquivo{};
        }
        linhasOrdem.insert(chaveLinha(p2.linha));
    }

    // After the header of the current invoice met another station's order (this file's
    // transaction rolled back): the check of its "P1" once more, now that the order is there.
    void recusaOrdemDeOutraEstacao()
    {
        notasComOrdem.clear();
        numerosComOrdem.clear();
        try {
            leOrdensExistentes(true, {p1.notaFiscal});
            leOrdensExistentes(false, {p1.numeroOrdem});
        } catch (const FalhaArquivo &) {
            return;
        }
        if (existeOrdemImportada(false, p1.numeroOrdem) && !existeOrdemImportada(true, p1.notaFiscal))
            return recusaOrdemImportada();
        recusaNotaImportada();
    }

    // Every order of the file from 'I' to ' '.
    void confirmaOrdens()
    {
        const size_t bloco = 200;
        for (size_t i = 0; i < ordens.size(); i += bloco) {
            std::vector<Valor> numeros;
            for (size_t j = i; j < std::min(ordens.size(), i + bloco); ++j)
                numeros.push_back(Texto(ordens[j], 10));
            grava(Comando::alteracao(QStringLiteral("ORDEMEXP"))
                      .valor(QStringLiteral("STATUS_OE"), Texto(QStringLiteral(" "), 1))
                      .onde(chave(QStringLiteral("ORDEMEXP")))
                      .ondeEm(QStringLiteral("ORDEMEXP.NUMERO_OE"), numeros)
                      .sql(servidor()));
        }
    }
};

namespace {

// The file's new name: its name upper-cased, the extension replaced, in the same folder.
QString novoNome(const QString &caminho, const QString &extensao)
{
    const QFileInfo fi(caminho);
    QString nome = fi.fileName().toUpper();
    const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
    if (ponto >= 0)
        nome.truncate(ponto);
    return fi.dir().filePath(nome + extensao);
}

// The extension the file ends with after its import: 'extensao' when this station renamed it;
// ".TXT" when the rename failed (the error box was shown); when the file was no longer there
// (another station importing the same file renamed it first), the extension it has now, found
// without renaming anything; empty when no file of either name is left. A request to end held
// while the file finishes ('adiamento') is let go before the error box.
QString renomeia(const QString &caminho, const QString &extensao, std::optional<AdiamentoTermino> *adiamento = nullptr)
{
    if (!QFileInfo::exists(caminho)) {
        const QFileInfo okk(novoNome(caminho, QStringLiteral(".OKK"))), err(novoNome(caminho, QStringLiteral(".ERR")));
        if (okk.exists() && (!err.exists() || okk.lastModified() >= err.lastModified()))
            return QStringLiteral(".OKK");
        return err.exists() ? QStringLiteral(".ERR") : QString();
    }
    try {
        RenomeiaArquivo(caminho, novoNome(caminho, extensao));
        return extensao;
    } catch (const std::exception &e) {
        if (adiamento)
            adiamento->reset();
        MostraErro(e);
        return QStringLiteral(".TXT");
    }
}

// Renamed by another station before this one could read it.
bool levadoPorOutraEstacao(const QString &caminho)
{
    return !QFileInfo::exists(caminho)
        && (QFileInfo::exists(novoNome(caminho, QStringLiteral(".OKK"))) || QFileInfo::exists(novoNome(caminho, QStringLiteral(".ERR"))));
}

// The first invoice of a file another station imported and renamed ".OKK"; empty when it cannot
// be read.
QString primeiraNotaImportada(const QString &caminho, const QString &depositante)
{
    try {
        for (const QString &r : RegistrosSequenciais(LeArquivo(novoNome(caminho, QStringLiteral(".OKK")))))
            if (r.startsWith(QLatin1String("P1")))
                return RegistroP1::le(r, depositante).notaFiscal;
    } catch (const std::exception &) {
    }
    return {};
}

}   // namespace

bool ImportacaoOrdens::importa(const QString &caminho, const QString &caminhoTexto, int numero, int total)
{
    if (!m_horaImportacao.isValid())
        leHora();
    ProgressoImportacao prog{numero, total, 0, caminhoTexto};
    if (progresso)
        progresso(prog);

    Estado e{*this, m_posto};
    bool aceito = false;
    // From its commit to its new name a file finishes before a request to end is served (the
    // progress between them runs the event loop): a file committed and still ".TXT" would be
    // refused by the next import. Let go before a box, which waits for the user.
    std::optional<AdiamentoTermino> adiamento;
    try {
        if (levadoPorOutraEstacao(caminho))
            throw FalhaArquivo{};
        const QStringList registros = RegistrosSequenciais(LeArquivo(caminho));
        if (registros.isEmpty())
            throw FalhaArquivo{};
        if (observador)
            observador(PassoImportacao::ArquivoLido, QString());
        TransacaoEstoque t(m_posto);
        e.preparaConsultas(registros);
        for (const QString &r : registros) {
            ++prog.registros;
            if (progresso && intervaloProgresso > 0 && prog.registros % intervaloProgresso == 0)
                progresso(prog);
            // A control character never reaches a check or a statement: the record is refused
            // with its number, its text (the control characters shown as blanks) and the code.
            if (const qsizetype i = posicaoControle(r); i >= 0) {
                const QString t = QStringLiteral("Registro nº ") + QString::number(prog.registros)
                                  + QStringLiteral(" com caractere de controle (código ") + QString::number(r[i].unicode())
                                  + QStringLiteral(", coluna ") + QString::number(i + 1) + QStringLiteral("): ")
                                  + SemBrancosFinais(semControles(r));
                e.recusa(t + VerifiqueCorrija, t);
                break;
            }
            const QString tipo = r.left(2);
            if (tipo == QLatin1String("P1"))
                e.registroP1(r);
            else if (tipo == QLatin1String("P2"))
                e.registroP2(r);
            else
                e.rejeitado = true;
            if (e.rejeitado)
                break;
        }
        if (!e.rejeitado) {
            e.descarregaLinhas();
            if (observador)
                observador(PassoImportacao::AntesConfirmacao, e.temCabecalho ? e.p1.numeroOrdem : QString());
            e.confirmaOrdens();
            adiamento.emplace();
            try {
                t.confirma();
            } catch (const dao::DaoError &erro) {
                adiamento.reset();
                if (erro.isLocked())
                    Aviso(TextoRegistroBloqueado);
                else
                    MostraErro(erro);
                throw FalhaArquivo{};
            }
            aceito = true;
        }
    } catch (const FalhaArquivo &) {
    } catch (const OrdemDeOutraEstacao &) {
        e.recusaOrdemDeOutraEstacao();
    } catch (const std::exception &erro) {
        // The file cannot be read, or the transaction cannot begin.
        adiamento.reset();
        if (const auto *d = dynamic_cast<const dao::DaoError *>(&erro); d && d->isLocked())
            Aviso(TextoRegistroBloqueado);
        else
            MostraErro(erro);
    }
    if (progresso)
        progresso(prog);

    // The line tells the name the file really ends with: another station may have renamed it.
    if (aceito) {
        renomeia(caminho, QStringLiteral(".OKK"), &adiamento);
        const QString t = QStringLiteral("Arquivo ") + caminhoTexto + QStringLiteral("Processado ");
        emite(t, t, TipoOcorrencia::Certo);
        adiamento.reset();
    } else {
        const QString fim = renomeia(caminho, QStringLiteral(".ERR"));
        // A file that ends ".OKK" here was imported by another station: its line says so, with
        // the invoice this station stopped at (or the file's first one, when it read nothing).
        // A file refused for an invoice an earlier import holds says so too: its format was fine.
        QString causa = QStringLiteral(" Formato Invalido");
        if (fim == QLatin1String(".OKK")) {
            const QString nota = e.temCabecalho ? e.p1.notaFiscal : primeiraNotaImportada(caminho, m_depositante);
            if (!nota.isEmpty())
                causa = TextoNotaJaImportadaArquivo.arg(nota);
        } else if (!e.notaImportada.isEmpty()) {
            causa = TextoNotaJaImportadaArquivo.arg(e.notaImportada);
        }
        const QString t = QStringLiteral("Erro no arquivo: ") + caminhoTexto + causa + QStringLiteral(" - Renomeado para ")
                          + (fim.isEmpty() ? QStringLiteral(".ERR") : fim);
        emite(t, t, TipoOcorrencia::Rejeitado);
    }
    return aceito;
}

void ImportacaoOrdens::leHora()
{
    const QDateTime agora = DataHoraServidor(m_posto.banco(), m_posto.servidor());
    // The import time as the orders keep it: to the second.
    m_horaImportacao = DataHoraCampos(agora.date(), QTime(agora.time().hour(), agora.time().minute(), agora.time().second()));
}

ResumoImportacao ImportacaoOrdens::executa(const QString &pasta, const QString &arquivo)
{
    ResumoImportacao resumo;
    m_cache = std::make_shared<Cache>();
    try {
        leHora();
    } catch (const std::exception &e) {
        // The server's clock could not be read (a failed call, a connection gone): no file is
        // touched; the error box, and the run ends as it would after its last file.
        MostraErro(e);
        emite(QStringLiteral("Opções processadas"), QString(), TipoOcorrencia::Fim);
        return resumo;
    }
    QString pastaTexto = QDir::fromNativeSeparators(pasta);
    while (pastaTexto.size() > 1 && pastaTexto.endsWith(QLatin1Char('/')))
        pastaTexto.chop(1);
    const QString prefixo = pastaTexto.endsWith(QLatin1Char('/')) ? pastaTexto : pastaTexto + QLatin1Char('/');
    const QDir dir(pasta);
    auto conta = [&](bool aceito) { ++(aceito ? resumo.certos : resumo.rejeitados); };

    if (!arquivo.isEmpty()) {
        conta(importa(dir.filePath(arquivo), (prefixo + arquivo).toUpper(), 1, 1));
    } else {
        std::set<QString> tomados;
        int feitos = 0;
        for (;;) {
            QStringList nomes;
            try {
                nomes = ArquivosDaPasta(pasta, QStringLiteral("*.TXT"));
            } catch (const std::exception &e) {
                MostraErro(e);
                break;
            }
            QStringList restantes;
            for (const QString &n : nomes)
                if (!tomados.count(n))
                    restantes << n;
            if (restantes.isEmpty())
                break;
            const QString nome = restantes.first();
            tomados.insert(nome);
            ++feitos;
            conta(importa(dir.filePath(nome), prefixo + nome.toUpper(), feitos, feitos + int(restantes.size()) - 1));
        }
    }
    // The orders and lines just written, planned on from now on by the windows and postings.
    if (resumo.certos > 0)
        AtualizaEstatisticas(m_posto.banco(), TabelasOrdens());
    emite(QStringLiteral("Opções processadas"), QString(), TipoOcorrencia::Fim);
    return resumo;
}

}   // namespace zq
