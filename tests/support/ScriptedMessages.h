#pragma once
// A message-box double: records every box shown and answers from a queue (Yes/No questions
// take the next scripted answer; without one they get the box's default).

#include "core/forms/Mensagens.h"

#include <QList>
#include <QStringList>

namespace zq::test {

class ScriptedMessages : public Mensagens
{
public:
    ScriptedMessages() { defineMensagens(this); }
    ~ScriptedMessages() override { defineMensagens(nullptr); }

    Resposta mostra(const Caixa &caixa) override
    {
        shown.append(caixa);
        if (caixa.tipo == TipoCaixa::Pergunta || caixa.tipo == TipoCaixa::Confirmacao) {
            if (!answers.isEmpty())
                return answers.takeFirst();
            return caixa.tipo == TipoCaixa::Pergunta ? Resposta::Nao : Resposta::Sim;
        }
        return Resposta::Ok;
    }

    QStringList texts() const
    {
        QStringList out;
        for (const Caixa &c : shown)
            out << c.texto;
        return out;
    }
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().texto; }
    void clear() { shown.clear(); }

    QList<Caixa> shown;
    QList<Resposta> answers;
};

}   // namespace zq::test
