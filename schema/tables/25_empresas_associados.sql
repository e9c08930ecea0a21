-- Tables of other modules of the suite that name a partner company (SUPAEMPR) by its type and
-- code. This program only counts their rows before deleting a partner, or deletes the partner's
-- rows with it; it reads none of their other columns, so only the type and code are kept here.
-- Where the suite keeps a view, a plain table of the same name stands for it.

-- Rows of the suite's modules that keep a partner from being deleted (a view in the suite).
CREATE TABLE VIEWDELEMPR (
  TIPO_EMPRESA  CHAR(1),
  COD_EMPRESA   CHAR(5)
);

-- Holders of bank accounts.
CREATE TABLE CADTITULAR (
  TIPOEMPRESA    CHAR(1),
  CODIGOEMPRESA  CHAR(5)
);

-- Accounts payable documents.
CREATE TABLE DOCUMENTOP (
  TIPOEMPRESA    CHAR(1),
  CODIGOEMPRESA  CHAR(5)
);

-- Accounts receivable documents.
CREATE TABLE DOCUMENTOR (
  TIPOEMPRESA    CHAR(1),
  CODIGOEMPRESA  CHAR(5)
);

-- Bank movements.
CREATE TABLE MOVIMENTOBANCO (
  TIPOEMPRESA    CHAR(1),
  CODIGOEMPRESA  CHAR(5)
);

-- The number of rows per table of the suite that refer to a partner (a view in the suite);
-- NRO_REG_TABELA is summed by the associated-data test of the partner register.
CREATE TABLE VIEWCRIEMPR (
  TIPO_EMPRESA    CHAR(1),
  COD_EMPRESA     CHAR(5),
  COD_REG_TABELA  CHAR(4),
  NRO_REG_TABELA  NUMERIC(12)
);

-- Rows that belong to the partner alone and go with it when it is deleted: e-mail addresses,
-- representatives' data, payables and receivables defaults, sales defaults, collection history
-- and income-tax parameters.
CREATE TABLE SUPAMAIL (
  AMAIL_TIPO    CHAR(1),
  AMAIL_CODIGO  CHAR(5)
);

CREATE TABLE SUPADREP (
  ADREP_TIPO    CHAR(1),
  ADREP_CODIGO  CHAR(5)
);

CREATE TABLE CPAAEMDF (
  AEMDF_TIPO    CHAR(1),
  AEMDF_CODIGO  CHAR(5)
);

CREATE TABLE CREAEMDF (
  AEMDF_TIPO    CHAR(1),
  AEMDF_CODIGO  CHAR(5)
);

CREATE TABLE VNDAEMFD (
  AEMFD_TIPO    CHAR(1),
  AEMFD_CODIGO  CHAR(5)
);

CREATE TABLE VNDAEMDF (
  AEMDF_TIPO    CHAR(1),
  AEMDF_CODIGO  CHAR(5)
);

CREATE TABLE HISTCOBRANCA (
  TIPOEMPRESA    CHAR(1),
  CODIGOEMPRESA  CHAR(5)
);

CREATE TABLE PARAMDIRFEMP (
  TIPOEMPRESA    CHAR(1),
  CODIGOEMPRESA  CHAR(5)
);
