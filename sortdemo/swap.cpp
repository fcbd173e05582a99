/*
 * Exchanges two elements in place; equal indices leave the array unchanged.
 */
#include "sort.h"

void swap(int arr[], int first, int second) {
  const int tmp = arr[first];
  arr[first] = arr[second];
  arr[second] = tmp;
}
