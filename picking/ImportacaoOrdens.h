#pragma once
// The order import: reads the depositors' order files ("P1" invoice headers, "P2" invoice lines)
// and writes one shipping order per invoice (ORDEMEXP) with one line per invoice line
// (ORDEMEXPNF), for the station, unit and depositor given to it.
//
// One file is one transaction: an accepted file commits every order it created (status ' ') and
// is renamed to ".OKK"; a rejected file is rolled back whole and renamed to ".ERR". A rename never
// replaces a file: when the new name exists the error box shows it and the file keeps ".TXT".
//
// The import knows no window. Its texts go to a sink (the occurrence list and the report read
// them), its progress to a callback; the error boxes go through the message interface. A run
// never ends the program: a failed look-up, write or rename rejects the file it belongs to and
// the run goes on with the next file.
//
//     ImportacaoOrdens imp(PostoEstoque::daSessao(), unidade, depositante);
//     imp.saida = [&](const Ocorrencia &o) { IncluiOcorrencia(o.texto); ... };
//     imp.progresso = [&](const ProgressoImportacao &p) { ... };
//     const ResumoImportacao r = imp.executa(pasta, arquivoEscolhido);

#include "stock/PostoEstoque.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

namespace zq {

// How the occurrence report prints an event.
enum class TipoOcorrencia {
    Mensagem,    // a record's check failed (the file is rejected after it)
    Certo,       // a file accepted
    Rejeitado,   // a file rejected
    Fim,         // the end of the run: the report prints its summary
};

// What a file's line ("Erro no arquivo: " + path + this + " - Renomeado para " + extension) says
// of a file refused for an invoice already imported, by this station earlier or by another.
inline const QString TextoNotaJaImportadaArquivo = QStringLiteral(" A nota fiscal nº %1 já foi importada");

struct Ocorrencia {
    // The line of the occurrence list, without its closing "." (the list adds it).
    QString texto;
    // The line the report prints for the event; empty when it prints none (Fim: the summary).
    QString relatorio;
    TipoOcorrencia tipo = TipoOcorrencia::Mensagem;
};

// Where a run stands: file n of m (from 1), the records of that file read so far.
struct ProgressoImportacao {
    int arquivo = 0;
    int arquivos = 0;
    long registros = 0;
    QString caminho;   // the file's path as the texts show it
};

// The files of a run by outcome. "Errados" has no event of the import that counts into it.
struct ResumoImportacao {
    int certos = 0;
    int errados = 0;
    int rejeitados = 0;
    int lidos() const { return certos + errados + rejeitados; }
};

// Points of a file's import a test can hold the station at (the statements before it ran).
enum class PassoImportacao {
    ArquivoLido,       // the file was read; its transaction begins next
    AposCabecalho,     // an order header was inserted (its transaction is still open)
    AntesConfirmacao,  // the file was read to its end; the statuses and the commit come next
};

class ImportacaoOrdens
{
public:
    // 'unidade' is blank-padded to 8, 'depositante' zero-filled to 5. The company, the user and
    // the server kind are the station's (kept by value; its connection must outlive the import).
    ImportacaoOrdens(const PostoEstoque &posto, const QString &unidade, const QString &depositante);

    // The texts of the run, in their order: the record events, one line per file ("Erro no
    // arquivo: ..." or "Arquivo ...Processado "), and "Opções processadas" at the end.
    std::function<void(const Ocorrencia &)> saida;
    // Called when a file starts and every 'intervaloProgresso' records.
    std::function<void(const ProgressoImportacao &)> progresso;
    int intervaloProgresso = 100;
    // Empty in the program.
    std::function<void(PassoImportacao passo, const QString &numeroOrdem)> observador;

    // The run: with 'arquivo' (a file name of the folder) that file alone, its path shown wholly
    // upper-cased; without it every "*.TXT" of the folder (matched without regard to case), each
    // taken once, the folder shown as given and the file name upper-cased. Paths in texts use
    // "/". The server clock is read once, as the import time of every order of the run.
    ResumoImportacao executa(const QString &pasta, const QString &arquivo = {});

    const QDateTime &horaImportacao() const { return m_horaImportacao; }

private:
    struct Estado;
    // One file ('numero' of 'total' in the progress): 'caminho' is its real path, 'caminhoTexto'
    // the path the texts show. True when it was accepted. Reads the server clock first when no
    // run has read it.
    bool importa(const QString &caminho, const QString &caminhoTexto, int numero, int total);
    void leHora();
    void emite(const QString &texto, const QString &relatorio, TipoOcorrencia tipo) const;

    PostoEstoque m_posto;
    QString m_unidade;
    QString m_depositante;
    QDateTime m_horaImportacao;
    // What a run cannot change, looked up once: partners ("T" + code), items and their net weight.
    struct Cache;
    std::shared_ptr<Cache> m_cache;
};

}   // namespace zq
