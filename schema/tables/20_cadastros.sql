-- Partner companies and their alternative addresses, status codes, chart of accounts and
-- applications (cost allocations) of the suite.

-- One row per partner: "C" client, "D" depositor, "T" carrier, "R" representative, and the own
-- row of each company of the suite. Text columns hold their values blank-padded to the width.
CREATE TABLE SUPAEMPR (
  AEMPR_TIPO          CHAR(1)     NOT NULL,
  AEMPR_CODIGO        CHAR(5)     NOT NULL,
  AEMPR_CGC           CHAR(15),
  AEMPR_CPF           CHAR(11),
  AEMPR_RAZAO_SOCIAL  CHAR(55),
  AEMPR_NOME_ABREV    CHAR(20),
  AEMPR_DILI          CHAR(2),
  AEMPR_REPR          CHAR(5),
  AEMPR_CONTA         CHAR(10),
  AEMPR_STATUS        CHAR(2),
  AEMPR_CGC_CPF       CHAR(1),
  AEMPR_INSC_EST      CHAR(15),
  AEMPR_INSC_MUN      CHAR(15),
  AEMPR_RUA_AV        CHAR(40),
  AEMPR_NRO           NUMERIC(5),
  AEMPR_COMPL         CHAR(10),
  AEMPR_BAIRRO_DIST   CHAR(30),
  AEMPR_CEP           NUMERIC(8),
  AEMPR_CIDADE        CHAR(30),
  AEMPR_ESTADO        CHAR(2),
  AEMPR_NOME_CONT1    CHAR(20),
  AEMPR_FONE_CONT1    CHAR(20),
  AEMPR_TELEX_CONT1   CHAR(20),
  AEMPR_FAX_CONT1     CHAR(20),
  AEMPR_NOME_CONT2    CHAR(20),
  AEMPR_FONE_CONT2    CHAR(20),
  AEMPR_TELEX_CONT2   CHAR(20),
  AEMPR_FAX_CONT2     CHAR(20),
  AEMPR_NOME_CONT3    CHAR(20),
  AEMPR_FONE_CONT3    CHAR(20),
  AEMPR_TELEX_CONT3   CHAR(20),
  AEMPR_DT_ULT_ATUAL  CHAR(8),
  AEMPR_DT_CADASTRO   CHAR(8),
  AEMPR_CEP_POSTAL    NUMERIC(8),
  AEMPR_CAIXA_POSTAL  CHAR(10),
  AEMPR_OBSERVACOES   CHAR(55),
  AEMPR_PAIS          CHAR(2),
  PRIMARY KEY (AEMPR_TIPO, AEMPR_CODIGO)
);

-- Further delivery addresses of a partner; number "00" is the main address in SUPAEMPR and is
-- never stored here.
CREATE TABLE SUPAENDR (
  AENDR_TIPO_EMPR    CHAR(1)     NOT NULL,
  AENDR_CODIGO       CHAR(5)     NOT NULL,
  AENDR_NUM_ENDER    CHAR(2)     NOT NULL,
  AENDR_RUA_AV       CHAR(40),
  AENDR_NRO          NUMERIC(5),
  AENDR_COMPL        CHAR(10),
  AENDR_BAIRRO_DIST  CHAR(30),
  AENDR_CEP          NUMERIC(8),
  AENDR_CIDADE       CHAR(30),
  AENDR_ESTADO       CHAR(2),
  AENDR_PAIS         CHAR(2),
  AENDR_CGC_CPF      CHAR(1),
  AENDR_CGC          CHAR(15),
  AENDR_CPF          CHAR(11),
  AENDR_INSC_EST     CHAR(15),
  PRIMARY KEY (AENDR_TIPO_EMPR, AENDR_CODIGO, AENDR_NUM_ENDER)
);

-- Status codes of partners; ASTEM_INATIVO 'S' marks a status that means inactive.
CREATE TABLE GRLASTEM (
  ASTEM_CODIGO     CHAR(2)      NOT NULL PRIMARY KEY,
  ASTEM_DESCRICAO  VARCHAR(40),
  ASTEM_ABREVIADA  VARCHAR(15),
  ASTEM_INATIVO    CHAR(1)
);

-- The current chart of accounts of each company.
CREATE TABLE PARAMCONTABIL (
  CODIGOEMP   CHAR(2)  NOT NULL PRIMARY KEY,
  PLANOATUAL  CHAR(3)
);

-- Accounts of a chart; GRAU '5' is a postable account, INATIVA 'N' an account in use.
CREATE TABLE PLANODETALHE (
  CODIGOEMP       CHAR(2)      NOT NULL,
  CODIGOPLANO     CHAR(3)      NOT NULL,
  CODIGOCONTA     CHAR(10)     NOT NULL,
  DESCRICAO       VARCHAR(50),
  GRAU            CHAR(1),
  GRUPO           CHAR(10),
  INATIVA         CHAR(1),
  CODIGOREDUZIDO  CHAR(10),
  SINAL           CHAR(1),
  PADMONETARIO    CHAR(1),
  ENCERRAMENTO    CHAR(1),
  RESULTADO       CHAR(1),
  CONTARESULTADO  CHAR(10),
  INCIDEIRRF      CHAR(1),
  EXIGEAPLICACAO  CHAR(1),
  EXIGECCUSTO     CHAR(1),
  CODIGOALTERNA   CHAR(10),
  PRIMARY KEY (CODIGOEMP, CODIGOPLANO, CODIGOCONTA)
);

-- Applications (cost allocations) with their owning partner; dates are "YYYYMMDD" texts.
CREATE TABLE GRLAAPLC (
  AAPLC_CODIGO     CHAR(15)     NOT NULL PRIMARY KEY,
  AAPLC_DESCRICAO  VARCHAR(80),
  AAPLC_ABREVIADA  VARCHAR(20),
  AAPLC_DATA_CAD   CHAR(8),
  AAPLC_DATA_INI   CHAR(8),
  AAPLC_DATA_ATU   CHAR(8),
  AAPLC_DATA_ENC   CHAR(8),
  AAPLC_MATR_ENC   CHAR(15),
  AAPLC_STATUS     CHAR(1),
  AAPLC_ENCERRADA  CHAR(1),
  AAPLC_TIPO_EMPR  CHAR(1),
  AAPLC_COD_EMPR   CHAR(5)
);

-- Applications per company and unit, with the movements they allow ('S').
CREATE TABLE GRLAAPDT (
  AAPDT_EMPRESA      CHAR(2)   NOT NULL,
  AAPDT_UNIDADE      CHAR(8)   NOT NULL,
  AAPDT_APLICACAO    CHAR(15)  NOT NULL,
  AAPDT_CENTRO       CHAR(15),
  AAPDT_PERMITE_ENT  CHAR(1),
  AAPDT_PERMITE_SAI  CHAR(1),
  PRIMARY KEY (AAPDT_EMPRESA, AAPDT_UNIDADE, AAPDT_APLICACAO)
);

-- The postal-code directory: one row per CEP (8 digits, zero-filled), text columns blank-padded
-- to their width. The postal-code register keeps it; the pickers and address checks read it.
CREATE TABLE CEP (
  CEP          CHAR(8)   NOT NULL PRIMARY KEY,
  ENDERECO     CHAR(80),
  TIPOLOGR     CHAR(20),
  COMPLEMENTO  CHAR(55),
  BAIRRO       CHAR(55),
  CIDADE       CHAR(55),
  UF           CHAR(2)
);

-- The states of the federation (read only): the state lists and the address checks of the
-- partner, address and postal-code registers.
CREATE TABLE GRLAUFED (
  UNIDADE_FEDERACAO  CHAR(2)   NOT NULL PRIMARY KEY,
  DESCRICAO_UF       CHAR(30)
);

-- The cities of each state (read only), the name blank-padded to 30 as the address checks
-- compare it.
CREATE TABLE GRLAMUNI (
  UNIDADE_FEDERACAO  CHAR(2)   NOT NULL,
  MUNICIPIO          CHAR(30)  NOT NULL,
  PRIMARY KEY (UNIDADE_FEDERACAO, MUNICIPIO)
);

-- Change audit of partner companies, written by another module of the suite; this program only
-- reads it (the history viewer of the partner register). DataCadastro is "YYYYMMDD".
CREATE TABLE AUDAEMPR (
  TipoEmpresa        CHAR(1),
  CodigoEmpresa      CHAR(5),
  DataAtu            TIMESTAMP,
  Operacao           VARCHAR(60),
  ValorAnt           VARCHAR(255),
  ValorPos           VARCHAR(255),
  CodigoEmp          CHAR(2),
  RazaoSocial        VARCHAR(80),
  DataCadastro       CHAR(8),
  Usuario            CHAR(15)
);
