/*
 * Builds the SQL text for the CEP register and for the state and city checks through Comando, each
 * value padded to its column width by Texto, and imports CEP.TXT. ImportaCEP checks the folder and
 * the file, and LeArquivoCEP parses every line into the rows to keep plus a count of rejected
 * lines. Only then, in one transaction, every CEP row is deleted and each kept line is inserted
 * with InsereLinhaCEP.
 */
#include "masterdata/CadastroCEP.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/forms/Erros.h"
#include "core/forms/Mensagens.h"
#include "platform/Aplicacao.h"
#include "platform/Arquivos.h"
#include "platform/Cp1252.h"
#include "platform/Dao.h"

#include <QFileInfo>
#include <QSet>

namespace zq::cep {

namespace {

const QString TabelaCEP = QStringLiteral("CEP");
const QString ColunasCEP = QStringLiteral("CEP, ENDERECO, TIPOLOGR, COMPLEMENTO, BAIRRO, CIDADE, UF");
const QString NomeArquivo = QStringLiteral("CEP.TXT");
// Given to the error handling as its text for a refused delete of associated records.
const QString TextoAssociados = QStringLiteral("Registro não pode ser excluído, há registros associados a ele");

bool SoDigitos8(const QString &s)
{
    // Exactly 8 characters, each an ASCII digit; blanks or a shorter code fail.
    if (s.size() != LarguraCEP)
        return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The lines of the file: CR LF, LF and CR end a line; the end of the file ends the last one.
QList<QString> Linhas(const QString &texto)
{
    QList<QString> linhas;
    QString atual;
    bool aberta = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR followed by LF ends one line, not two, so "a\r\n\nb" gives "a", "", "b".
            if (c == QLatin1Char('\r') && i + 1 < texto.size() && texto.at(i + 1) == QLatin1Char('\n'))
                ++i;
            linhas.append(atual);
            atual.clear();
            aberta = false;
        } else {
            atual += c;
            aberta = true;
        }
    }
    // A final line break adds no empty last line; text after the last break is kept.
    if (aberta)
        linhas.append(atual);
    return linhas;
}

}   // namespace

QString CodigoCEP(const QString &valor) { return PreencheNumero(TiraAspas(valor).trimmed(), LarguraCEP); }

// Expects an 8-character code; a shorter one gives shorter parts, as "123" gives "123-".
QString CEPFormatado(const QString &cep) { return cep.left(5) + QLatin1Char('-') + cep.mid(5, 3); }

// --- the register ----------------------------------------------------------------------------

QString LeituraCEP(const QString &cep)
{
    return Comando::selecao(ColunasCEP, TabelaCEP).onde(QStringLiteral("CEP"), Texto(cep, LarguraCEP)).sql();
}

QString InsereCEP(const RegistroCEP &r)
{
    return Comando::insercao(TabelaCEP)
        .valor(QStringLiteral("CEP"), Texto(r.cep, LarguraCEP))
        .valor(QStringLiteral("ENDERECO"), Texto(r.endereco, LarguraEndereco))
        .valor(QStringLiteral("TIPOLOGR"), Texto(r.tipoLogr, LarguraTipoLogr))
        .valor(QStringLiteral("COMPLEMENTO"), Texto(r.complemento, LarguraComplemento))
        .valor(QStringLiteral("BAIRRO"), Texto(r.bairro, LarguraBairro))
        .valor(QStringLiteral("CIDADE"), Texto(r.cidade, LarguraCidade))
        .valor(QStringLiteral("UF"), Texto(r.uf, LarguraUF))
        .sql();
}

// The code is only the key: it is never rewritten.
QString AlteraCEP(const RegistroCEP &r)
{
    return Comando::alteracao(TabelaCEP)
        .valor(QStringLiteral("ENDERECO"), Texto(r.endereco, LarguraEndereco))
        .valor(QStringLiteral("TIPOLOGR"), Texto(r.tipoLogr, LarguraTipoLogr))
        .valor(QStringLiteral("COMPLEMENTO"), Texto(r.complemento, LarguraComplemento))
        .valor(QStringLiteral("CIDADE"), Texto(r.cidade, LarguraCidade))
        .valor(QStringLiteral("BAIRRO"), Texto(r.bairro, LarguraBairro))
        .valor(QStringLiteral("UF"), Texto(r.uf, LarguraUF))
        .onde(QStringLiteral("CEP"), Texto(r.cep, LarguraCEP))
        .sql();
}

QString ExcluiCEP(const QString &cep)
{
    return Comando::exclusao(TabelaCEP).onde(QStringLiteral("CEP"), Texto(cep, LarguraCEP)).sql();
}

QStringList GuardasExclusaoCEP(const QString &cep)
{
    const QString conta = QStringLiteral("COUNT(*) AS TITULOS");
    // Each select is one count over a table; the third compares SUPAEMPR's AEMPR_CEP with the code
    // as a number, "00000123" as 123, and a code that does not read as a number as 0.
    return {
        Comando::selecao(conta, QStringLiteral("EMPRESA")).onde(QStringLiteral("CEP"), Texto(cep, LarguraCEP)).sql(),
        Comando::selecao(conta, QStringLiteral("UNIDADE")).onde(QStringLiteral("CEP"), Texto(cep, LarguraCEP)).sql(),
        Comando::selecao(conta, QStringLiteral("SUPAEMPR"))
            .onde(QStringLiteral("AEMPR_CEP"), Inteiro(CodigoCEP(cep).toLongLong()))
            .sql(),
    };
}

QString LeituraVizinhoCEP(bool proximo, const QString &cep)
{
    // With proximo the first row is the next code up; otherwise the order is reversed, so the
    // first row is the next code down.
    return Comando::selecao(ColunasCEP, TabelaCEP)
        .onde(QStringLiteral("CEP"), proximo ? Op::Maior : Op::Menor, Texto(cep, LarguraCEP))
        .resto(proximo ? QStringLiteral("ORDER BY CEP") : QStringLiteral("ORDER BY CEP DESC"))
        .sql();
}

QString LeituraGradeCEP(const QString &prefixo)
{
    return Comando::selecao(ColunasCEP, TabelaCEP)
        .ondeLiteral(QStringLiteral("CEP"), Prefixo{prefixo})
        .resto(QStringLiteral("ORDER BY CEP"))
        .sql();
}

// --- states and cities -----------------------------------------------------------------------

QString ListaEstados()
{
    return QStringLiteral("SELECT UNIDADE_FEDERACAO FROM GRLAUFED ORDER BY UNIDADE_FEDERACAO");
}

QString LeituraEstado(const QString &uf)
{
    return Comando::selecao(QStringLiteral("UNIDADE_FEDERACAO"), QStringLiteral("GRLAUFED"))
        .onde(QStringLiteral("UNIDADE_FEDERACAO"), Texto(uf, LarguraUF))
        .sql();
}

QString LeituraMunicipio(const QString &uf, const QString &cidade)
{
    return Comando::selecao(QStringLiteral("MUNICIPIO"), QStringLiteral("GRLAMUNI"))
        .onde(QStringLiteral("UNIDADE_FEDERACAO"), Texto(uf, LarguraUF))
        .onde(QStringLiteral("MUNICIPIO"), Texto(cidade, LarguraMunicipio))
        .sql();
}

QString ListaCidades(const QString &uf)
{
    Comando c = Comando::selecao(QStringLiteral("MUNICIPIO AS Codigo, UNIDADE_FEDERACAO AS Nome"), QStringLiteral("GRLAMUNI"));
    // A blank or whitespace-only state lists the cities of every state.
    if (!uf.trimmed().isEmpty())
        c.onde(QStringLiteral("UNIDADE_FEDERACAO"), Texto(uf, LarguraUF));
    // Column 2 is the state and column 1 the city, so cities come grouped by state.
    return c.resto(QStringLiteral("ORDER BY 2, 1")).sql();
}

// --- the import ------------------------------------------------------------------------------

ArquivoCEP LeArquivoCEP(const QByteArray &conteudo)
{
    ArquivoCEP a;
    QSet<QString> vistos;
    // deCp1252 turns the bytes into text first, so the field offsets below count bytes of the
    // file.
    for (const QString &linha : Linhas(deCp1252(conteudo))) {
        LinhaCEP l;
        // mid clips at the line's end, so a line of 40 characters gives a street of 12 and an
        // empty city and state.
        l.cep = linha.mid(0, 8);
        l.bairro = TiraAspas(linha.mid(8, 20));
        l.endereco = TiraAspas(linha.mid(28, 30));
        l.cidade = TiraAspas(linha.mid(58, 30));
        l.uf = TiraAspas(linha.mid(88, 2));
        // Only the first line with a given code is kept; repeats and malformed codes count as
        // rejected, and a rejected line never enters vistos.
        if (!SoDigitos8(l.cep) || vistos.contains(l.cep)) {
            ++a.rejeitadas;
            continue;
        }
        vistos.insert(l.cep);
        a.linhas.append(l);
    }
    return a;
}

// TIPOLOGR and COMPLEMENTO get no value, since the file has no such fields.
QString InsereLinhaCEP(const LinhaCEP &l)
{
    return Comando::insercao(TabelaCEP)
        .valor(QStringLiteral("CEP"), Texto(l.cep, LarguraCEP))
        .valor(QStringLiteral("ENDERECO"), Texto(l.endereco, LarguraEndereco))
        .valor(QStringLiteral("BAIRRO"), Texto(l.bairro, LarguraBairro))
        .valor(QStringLiteral("CIDADE"), Texto(l.cidade, LarguraCidade))
        .valor(QStringLiteral("UF"), Texto(l.uf, LarguraUF))
        .sql();
}

QString TextoImportacaoConcluida(int importados, int rejeitadas)
{
    return QStringLiteral("Importação concluída: %1 CEP(s) importado(s), %2 linha(s) rejeitada(s).")
        .arg(importados)
        .arg(rejeitadas);
}

ResultadoImportacao ImportaCEP(const QString &diretorio)
{
    ResultadoImportacao r;
    if (!ExisteCaminho(diretorio) || CaminhoAusente(diretorio)) {
        Aviso(TextoDiretorioInvalido);
        r.status = StatusImportacao::DiretorioInvalido;
        return r;
    }
    const QString caminho = localizaArquivo(diretorio, NomeArquivo);
    // An empty result from localizaArquivo, or a path that is not a regular file, counts as a
    // missing file.
    if (caminho.isEmpty() || !QFileInfo(caminho).isFile()) {
        Aviso(TextoArquivoAusente);
        r.status = StatusImportacao::ArquivoAusente;
        return r;
    }

    // The whole file is read and checked before the table is touched.
    ArquivoCEP arquivo;
    try {
        arquivo = LeArquivoCEP(LeArquivo(caminho));
    } catch (const std::exception &e) {
        // A file gone by the time it is read gets the missing-file box; any other failure goes to
        // the general error handling.
        const auto *erro = dynamic_cast<const ErroExecucao *>(&e);
        if (erro && erro->numero() == ErroArquivoNaoEncontrado) {
            Aviso(TextoArquivoAusente);
            r.status = StatusImportacao::ArquivoAusente;
        } else {
            TrataErro(e);
            r.status = StatusImportacao::Falhou;
        }
        return r;
    }

    // One transaction: a refusal anywhere leaves the old directory whole.
    try {
        dao::Database &db = sessao().banco();
        // commit is the last step, so an exception from the delete or any insert skips it.
        dao::Transaction t(db);
        // Every row goes, so after commit the table holds exactly the kept lines.
        db.execute(Comando::exclusao(TabelaCEP).sql());
        for (const LinhaCEP &l : std::as_const(arquivo.linhas))
            db.execute(InsereLinhaCEP(l));
        t.commit();
    } catch (const std::exception &e) {
        TratamentoErro t;
        t.excluirAssociados = TextoAssociados;
        TrataErro(e, t);
        r.status = StatusImportacao::Falhou;
        return r;
    }
    // Counts are set only on success; the status keeps its Importado default.
    r.importados = int(arquivo.linhas.size());
    r.rejeitadas = arquivo.rejeitadas;
    Informa(TextoImportacaoConcluida(r.importados, r.rejeitadas));
    return r;
}

}   // namespace zq::cep
