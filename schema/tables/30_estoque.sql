-- Locations and stock: storage locations of the depositors, stock balances, the movement
-- journal with its pairing rows and notes, and the materials parameters and document types the
-- postings read. Text columns hold their values blank-padded to the width; quantities carry
-- three decimals.

-- Storage locations per company and unit. The owner ALOCA_DESC_STATUS is the partner type "D"
-- and the depositor's code, blank-padded to 20. The code keeps its letter case.
CREATE TABLE GRLALOCA (
  ALOCA_EMPRESA       CHAR(2)        NOT NULL,
  ALOCA_UNIDADE       CHAR(8)        NOT NULL,
  ALOCA_LOCALIZACAO   CHAR(10)       NOT NULL,
  ALOCA_DESCRICAO     CHAR(80),
  ALOCA_DESC_ABREV    CHAR(20),
  ALOCA_DESC_STATUS   CHAR(20),
  ALOCA_BLOQUEIO_MRP  CHAR(1),
  ALOCA_BLOQUEADO     CHAR(1),
  ALOCA_GENERICO      CHAR(1),
  ALOCA_UNICO         CHAR(1),
  ALOCA_PERM_ITENS    CHAR(1),
  ALOCA_MAX_ITENS     CHAR(5),
  ALOCA_PERM_LOTES    CHAR(1),
  ALOCA_MAX_LOTES     CHAR(5),
  ALOCA_MAX_PESO      NUMERIC(18,3),
  ALOCA_MAX_VOLUME    NUMERIC(18,3),
  ALOCA_MAX_AREA      NUMERIC(18,3),
  ALOCA_STATUS        CHAR(1),
  PRIMARY KEY (ALOCA_EMPRESA, ALOCA_UNIDADE, ALOCA_LOCALIZACAO)
);

-- Companion rows of a location, written by other programs of the suite; deleted with it.
CREATE TABLE GRLALOCO (
  ALOCO_EMPRESA      CHAR(2)   NOT NULL,
  ALOCO_UNIDADE      CHAR(8)   NOT NULL,
  ALOCO_LOCALIZACAO  CHAR(10)  NOT NULL,
  ALOCO_LINHA        CHAR(4)   NOT NULL,
  PRIMARY KEY (ALOCO_EMPRESA, ALOCO_UNIDADE, ALOCO_LOCALIZACAO, ALOCO_LINHA)
);

-- Stock balance of one item and lot at one location. A row at zero is deleted.
CREATE TABLE ADMAESTQ (
  AESTQ_EMPRESA       CHAR(2)        NOT NULL,
  AESTQ_UNIDADE       CHAR(8)        NOT NULL,
  AESTQ_COD_ITEM      CHAR(16)       NOT NULL,
  AESTQ_LOCALIZACAO   CHAR(10)       NOT NULL,
  AESTQ_LOTE          CHAR(15)       NOT NULL,
  AESTQ_DATA_ENTRADA  CHAR(8),
  AESTQ_QTD_ESTOQUE   NUMERIC(18,3)  NOT NULL,
  PRIMARY KEY (AESTQ_EMPRESA, AESTQ_UNIDADE, AESTQ_COD_ITEM, AESTQ_LOCALIZACAO, AESTQ_LOTE)
);

-- Movement journal: one row per movement of one item, lot and location; the quantity carries
-- its sign. ATRNS_HORA is the time "HHNNSS" followed by "00-0" (exit, single movement) or
-- "01-0" (entry of a transfer).
CREATE TABLE ADMATRNS (
  ATRNS_EMPRESA        CHAR(2)        NOT NULL,
  ATRNS_UNIDADE        CHAR(8)        NOT NULL,
  ATRNS_COD_ITEM       CHAR(16)       NOT NULL,
  ATRNS_DOCUMENTO      CHAR(5)        NOT NULL,
  ATRNS_NUM_DOCUM      CHAR(10)       NOT NULL,
  ATRNS_LOCALIZACAO    CHAR(10)       NOT NULL,
  ATRNS_LOTE           CHAR(15)       NOT NULL,
  ATRNS_DATA           CHAR(8),
  ATRNS_HORA           CHAR(10),
  ATRNS_MATRICULA      CHAR(15),
  ATRNS_QTD_ESTOQUE    NUMERIC(18,3),
  ATRNS_SINAL          CHAR(1),
  ATRNS_APLICACAO      CHAR(15),
  ATRNS_FLAG_CTB       CHAR(1),
  ATRNS_COD_PROJETO    CHAR(50),
  ATRNS_VALOR_MAP_01   NUMERIC(18,3),
  ATRNS_VALOR_MAP_02   NUMERIC(18,3),
  ATRNS_VALOR_MAP_03   NUMERIC(18,3),
  ATRNS_VALOR_MOD_01   NUMERIC(18,3),
  ATRNS_VALOR_MOD_02   NUMERIC(18,3),
  ATRNS_VALOR_MOD_03   NUMERIC(18,3),
  ATRNS_VALOR_CIF_01   NUMERIC(18,3),
  ATRNS_VALOR_CIF_02   NUMERIC(18,3),
  ATRNS_VALOR_CIF_03   NUMERIC(18,3),
  ATRNS_VALOR_BEN_01   NUMERIC(18,3),
  ATRNS_VALOR_BEN_02   NUMERIC(18,3),
  ATRNS_VALOR_BEN_03   NUMERIC(18,3),
  ATRNS_VALOR_CEP_01   NUMERIC(18,3),
  ATRNS_VALOR_CEP_02   NUMERIC(18,3),
  ATRNS_VALOR_CEP_03   NUMERIC(18,3),
  ATRNS_VALOR_CEI_01   NUMERIC(18,3),
  ATRNS_VALOR_CEI_02   NUMERIC(18,3),
  ATRNS_VALOR_CEI_03   NUMERIC(18,3),
  ATRNS_VALOR_CGQ_01   NUMERIC(18,3),
  ATRNS_VALOR_CGQ_02   NUMERIC(18,3),
  ATRNS_VALOR_CGQ_03   NUMERIC(18,3),
  ATRNS_VALOR_DBD_01   NUMERIC(18,3),
  ATRNS_VALOR_DBD_02   NUMERIC(18,3),
  ATRNS_VALOR_DBD_03   NUMERIC(18,3),
  PRIMARY KEY (ATRNS_EMPRESA, ATRNS_UNIDADE, ATRNS_COD_ITEM, ATRNS_DOCUMENTO, ATRNS_NUM_DOCUM,
               ATRNS_LOCALIZACAO, ATRNS_LOTE)
);
-- The next number of a document code (the highest number of the company, unit and document)
-- is read by every transfer: without this index it reads the unit's whole journal.
CREATE INDEX ADMATRNS_DOCUMENTO ON ADMATRNS (ATRNS_EMPRESA, ATRNS_UNIDADE, ATRNS_DOCUMENTO, ATRNS_NUM_DOCUM);

-- Pairing row of a transfer between locations: the exit and the entry of the same item.
CREATE TABLE ADMATRNF (
  ATRNF_EMPRESA      CHAR(2)        NOT NULL,
  ATRNF_UNIDADE      CHAR(8)        NOT NULL,
  ATRNF_COD_ITEM     CHAR(16)       NOT NULL,
  ATRNF_DOCUMENTO_O  CHAR(5)        NOT NULL,
  ATRNF_NUM_DOCUM_O  CHAR(10)       NOT NULL,
  ATRNF_LOCAL_O      CHAR(10)       NOT NULL,
  ATRNF_LOTE_O       CHAR(15)       NOT NULL,
  ATRNF_DOCUMENTO_D  CHAR(5),
  ATRNF_NUM_DOCUM_D  CHAR(10),
  ATRNF_LOCAL_D      CHAR(10),
  ATRNF_LOTE_D       CHAR(15),
  ATRNF_QTD_ESTOQUE  NUMERIC(18,3),
  PRIMARY KEY (ATRNF_EMPRESA, ATRNF_UNIDADE, ATRNF_COD_ITEM, ATRNF_DOCUMENTO_O, ATRNF_NUM_DOCUM_O,
               ATRNF_LOCAL_O, ATRNF_LOTE_O)
);

-- Pairing row of a transfer between items: the exit of the origin item and the entry of the
-- destination item.
CREATE TABLE ADMATRIT (
  ATRIT_EMPRESA      CHAR(2)        NOT NULL,
  ATRIT_UNIDADE      CHAR(8)        NOT NULL,
  ATRIT_COD_ITEM_O   CHAR(16)       NOT NULL,
  ATRIT_DOCUMENTO_O  CHAR(5)        NOT NULL,
  ATRIT_NUM_DOCUM_O  CHAR(10)       NOT NULL,
  ATRIT_LOCAL_O      CHAR(10)       NOT NULL,
  ATRIT_LOTE_O       CHAR(15)       NOT NULL,
  ATRIT_COD_ITEM_D   CHAR(16),
  ATRIT_DOCUMENTO_D  CHAR(5),
  ATRIT_NUM_DOCUM_D  CHAR(10),
  ATRIT_LOCAL_D      CHAR(10),
  ATRIT_LOTE_D       CHAR(15),
  ATRIT_QTD_ESTOQUE  NUMERIC(18,3),
  PRIMARY KEY (ATRIT_EMPRESA, ATRIT_UNIDADE, ATRIT_COD_ITEM_O, ATRIT_DOCUMENTO_O, ATRIT_NUM_DOCUM_O,
               ATRIT_LOCAL_O, ATRIT_LOTE_O)
);
-- The item register's delete guard counts the transfers into an item: led by the destination
-- item, so that no read by company and unit alone is drawn to it.
CREATE INDEX ADMATRIT_ITEM_D ON ADMATRIT (ATRIT_COD_ITEM_D, ATRIT_EMPRESA, ATRIT_UNIDADE);

-- Note of a manual movement: the journal row's key and the note line.
CREATE TABLE ADMATROB (
  ATROB_EMPRESA      CHAR(2)   NOT NULL,
  ATROB_UNIDADE      CHAR(8)   NOT NULL,
  ATROB_COD_ITEM     CHAR(16)  NOT NULL,
  ATROB_DOCUMENTO    CHAR(5)   NOT NULL,
  ATROB_NUM_DOCUM    CHAR(10)  NOT NULL,
  ATROB_LOCALIZACAO  CHAR(10)  NOT NULL,
  ATROB_LOTE         CHAR(15)  NOT NULL,
  ATROB_LINHA        CHAR(2)   NOT NULL,
  ATROB_OBSERVACAO   CHAR(55),
  PRIMARY KEY (ATROB_EMPRESA, ATROB_UNIDADE, ATROB_COD_ITEM, ATROB_DOCUMENTO, ATROB_NUM_DOCUM,
               ATROB_LOCALIZACAO, ATROB_LOTE, ATROB_LINHA)
);

-- Materials parameters: the document codes of the exit and the entry row of a transfer.
CREATE TABLE GRLAPADM (
  EMPRESA         CHAR(2)  NOT NULL,
  UNIDADE         CHAR(8)  NOT NULL,
  DOC_TRNF_SAILO  CHAR(5),
  DOC_TRNF_ENTLO  CHAR(5),
  PRIMARY KEY (EMPRESA, UNIDADE)
);

-- Stock document types: sign "+" entry, "-" exit, blank none; GENERICO "S" for the documents
-- offered to manual movements; ESTATISTICA blank for the documents the postings use.
CREATE TABLE GRLADOCU (
  ADOCU_EMPRESA      CHAR(2)   NOT NULL,
  ADOCU_UNIDADE      CHAR(8)   NOT NULL,
  ADOCU_CODIGO       CHAR(5)   NOT NULL,
  ADOCU_DESCRICAO    CHAR(40),
  ADOCU_SINAL        CHAR(1),
  ADOCU_GENERICO     CHAR(1),
  ADOCU_ESTATISTICA  CHAR(1),
  PRIMARY KEY (ADOCU_EMPRESA, ADOCU_UNIDADE, ADOCU_CODIGO)
);
