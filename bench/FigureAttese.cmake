# Runs contabrio_bench once on archives a hundred times smaller than its benchmarks' names say,
# with a short minimum time: fast enough for every build. It fails on a crash, on a benchmark
# that reports an error, and on a figure missing from the closing table of figures and floors.
# No time is judged here: speed is read from a full run.
#
#   cmake -DBANCO=<path of contabrio_bench> -P FigureAttese.cmake

set(figure
    AggiungiMovimento/10000
    AggiungiMovimento/100000
    AggiungiMovimento/1000000
    LeggiVariabile/10000
    LeggiVariabile/100000
    LeggiVariabile/1000000
    BackupManuale/1000000
    BM_AperturaArchivio/100000
    BM_Scorrimento/1000000
    BM_ListeRicerca/100000
    BM_ListeRicerca/1000000
    BM_Caricamento/100000
    BM_Caricamento/1000000
    BM_NuovoMovimento/100000
    BM_NuovoMovimento/1000000
    BM_Salvataggio/valori_noti/100000
    BM_Salvataggio/valori_noti/1000000
    BM_Salvataggio/soggetto_nuovo/100000
    BM_Salvataggio/soggetto_nuovo/1000000
    BM_RidisegnoGrafico/anno_singolo/1000000
    BM_RidisegnoGrafico/confronto_quattro_anni/1000000
    BM_AnteprimaPrimaPagina/1000000
    BM_PdfMemoria/100000
    BM_Esportazione/100000
    BM_Esportazione/1000000
    BM_Digitazione/1000000
    BM_Marcati/nascondi/100000
    BM_Marcati/cancella/100000)
foreach(filtro anno_corrente tutti_gli_anni conto soggetto tipologia)
  list(APPEND figure BM_Aggiornamento/${filtro}/100000 BM_Aggiornamento/${filtro}/1000000)
endforeach()

execute_process(
  COMMAND "${BANCO}" --contabrio_scala=100 --benchmark_min_time=0.01 --benchmark_color=false
  RESULT_VARIABLE esito
  OUTPUT_VARIABLE uscita
  ERROR_VARIABLE errori)
message("${uscita}${errori}")
if(NOT esito EQUAL 0)
  message(FATAL_ERROR "contabrio_bench ended with ${esito}")
endif()

# A line of the closing table: the figure, its time, its floor, the unit and the ratio.
set(numero "[0-9]+\\.[0-9]+")
foreach(f IN LISTS figure)
  if(NOT uscita MATCHES "\n${f} +${numero} +${numero} +[a-z]+ +${numero}")
    list(APPEND mancanti ${f})
  endif()
endforeach()
if(mancanti)
  list(JOIN mancanti ", " elenco)
  message(FATAL_ERROR "figures missing, or without a floor: ${elenco}")
endif()
